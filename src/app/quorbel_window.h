// The main window: pick an NF-e file, check every product's barcode, list the
// offending products.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "app/product_table_model.h"

class QFileDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableView;
class QToolButton;

namespace quorbel::app {

class TQuorbel : public QWidget {
    Q_OBJECT

public:
    // Shows the prepared open dialog; gives the confirmed file's path, or empty
    // text when the user cancels.
    using FileDialogRunner = std::function<QString(QFileDialog& dialog)>;
    // Waits between two items of a run.
    using Pause = std::function<void(int milliseconds)>;
    // Shows a text to the user and returns once it is dismissed.
    using MessageShower = std::function<void(const QString& text)>;

    // Borderless, 667 x 448, centred on the desktop; the table open and empty,
    // the red label hidden.
    explicit TQuorbel(QWidget* parent = nullptr);
    ~TQuorbel() override;

    // The barcode check run over the file at CaminhoXML. A file that cannot be
    // read or holds no NF-e document shows "Arquivo NFe Inválido" and leaves
    // table and label as they were.
    void ImportaXMLNFe(const QString& CaminhoXML);

    // Empties the table (close, create anew, open); with DisableControls the
    // grid is told once, at the end. Does nothing without a table.
    void Zera_tabela(ProductTableModel* Objeto, bool DisableControls);

    ProductTableModel& CdsListaProdutosXML() { return *m_cdsListaProdutosXML; }

    // Replaceable so tests and the screenshot helper neither block on a dialog
    // nor wait 200 ms per item. The defaults are the real ones.
    void SetFileDialogRunner(FileDialogRunner runner) { m_runFileDialog = std::move(runner); }
    void SetPause(Pause pause) { m_pause = std::move(pause); }
    void SetMessageBox(MessageShower shower) { m_showMessage = std::move(shower); }
    void SetErrorBox(MessageShower shower) { m_showError = std::move(shower); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PNGButton1Click();
    void PNGButton2Click();
    void Panel1MouseDown();

    // An error no one else handles ends the handler, shows its message in the
    // error box, and the program goes on.
    void Guarded(const std::function<void()>& handler);

    void ShowProgress(int item, int total);
    void HideProgress();

    void BuildControls();

    ProductTableModel* m_cdsListaProdutosXML = nullptr;

    QWidget* m_panel1 = nullptr;
    QLabel* m_image1 = nullptr;
    QLabel* m_label2 = nullptr;
    QToolButton* m_pngButton2 = nullptr;
    QLabel* m_label1 = nullptr;
    QLineEdit* m_edit1 = nullptr;
    QToolButton* m_pngButton1 = nullptr;
    QLabel* m_label3 = nullptr;
    QTableView* m_dbGrid1 = nullptr;
    QLabel* m_progressLabel = nullptr;
    QProgressBar* m_progressBar = nullptr;

    FileDialogRunner m_runFileDialog;
    Pause m_pause;
    MessageShower m_showMessage;
    MessageShower m_showError;
};

}  // namespace quorbel::app
