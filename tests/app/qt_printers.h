// Readable failure output for Qt values in GoogleTest.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

// GoogleTest uses these overloads when it prints the operands of a failed assertion. The text is
// written out as UTF-8.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0) *out << ", ";
        PrintTo(list[i], out);
    }
    *out << '}';
}

// Each row goes on its own line, so a grid that differs can be read row by row.
inline void PrintTo(const QList<QStringList>& rows, std::ostream* out) {
    *out << '{';
    for (const QStringList& row : rows) {
        *out << "\n  ";
        PrintTo(row, out);
    }
    *out << '}';
}

// The type name comes first, so an int and a string that read the same still print differently.
inline void PrintTo(const QVariant& value, std::ostream* out) {
    *out << (value.isValid() ? value.typeName() : "null") << ' ';
    PrintTo(value.toString(), out);
}
