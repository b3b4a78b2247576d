/*
 * Builds and drives the frameless main window: a coloured title panel that drags the window and
 * holds the close button, a read-only path field, a magnifier button, a result label, a progress
 * strip, and the grid over ProductTableModel. A file arrives through the open dialog, the folder
 * dialog, a drop or StartWindow. Each of these calls OpenFile, which reaches ImportaXMLNFe; that
 * method passes the window itself to run::CheckRun. RunStarted, ItemPending, ProductListed,
 * RunFinished, RunFailed and FileRejected carry a run's events into the grid, the progress strip
 * and the message boxes. The file dialog runner, the pause and both boxes are function members, so
 * a harness can replace them, as the measuring tool does.
 */
#include "app/quorbel_window.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>
#include <QSvgRenderer>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "app/app_resources.h"
#include "app/run_pause.h"
#include "core/errors.h"
#include "run/launch_arguments.h"
#include "run/list_text.h"

namespace quorbel::app {

namespace {

// The window colour fills the window body and the panel colour fills the title panel; the panel
// colour, darkened, is also used for the progress text. Cream is for the title and red for the
// no-findings label.
const QColor kWindowColor(0, 202, 202);
const QColor kPanelColor(0, 128, 128);
const QColor kCream(255, 251, 240);
const QColor kRed(255, 0, 0);

// The light face the window is drawn for is a Windows font; on other desktops
// Lato (light weights) stands in, as its widths keep every caption whole.
QFont LightFont(int pixelSize, QFont::Weight weight = QFont::Light) {
    // The families are tried in order, and the first one installed is used.
    QFont font;
    font.setFamilies(
        {QStringLiteral("Segoe UI Light"), QStringLiteral("Lato"), QStringLiteral("Open Sans")});
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    // Sizes are in pixels, not points, so the fixed 667x448 layout keeps its proportions whatever
    // the logical DPI.
    font.setPixelSize(11);
    return font;
}

QPixmap SvgPixmap(const QString& resource, QSize size, qreal devicePixelRatio) {
    // The pixmap is made in device pixels and then tagged with the ratio. A 21x21 icon at ratio 2
    // is therefore drawn on 42x42 pixels and stays sharp.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

// The stand-in face runs a few per cent wider than the one the layout was made
// for, which would cut "Arquivo XML:" short of its colon. Such a caption gets
// its letters drawn a little closer, then, if that is not enough, a pixel
// smaller; one that fits keeps its font.
void KeepCaptionWhole(QLabel* label) {
    const QString text = label->text();
    const int available = label->contentsRect().width();
    QFont font = label->font();
    auto fits = [&] { return QFontMetrics(font).horizontalAdvance(text) <= available; };
    // First tightens the spacing a tenth of a pixel per step, up to 0.8 px. If that is not enough,
    // it shrinks the font one pixel at a time, down to 8 px. For example, a 15 px caption still
    // too wide at -0.8 px spacing is tried at 14 px with the same spacing.
    for (int tenths = 1; !fits() && tenths <= 8; ++tenths)
        font.setLetterSpacing(QFont::AbsoluteSpacing, -0.1 * tenths);
    while (!fits() && font.pixelSize() > 8) font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
}

void SetBackground(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // Without auto-fill, the palette's Window colour would not be painted behind the widget.
    widget->setAutoFillBackground(true);
}

void SetTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    // Both roles are set: labels draw with WindowText and line edits with Text, so one helper
    // colours either.
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

QToolButton* ImageButton(QWidget* parent, const char* name, const QString& image, qreal dpr) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A click on a picture button then does not take keyboard focus from the grid.
    button->setFocusPolicy(Qt::NoFocus);
    const QSize iconSize(21, 21);
    button->setIconSize(iconSize);
    button->setIcon(QIcon(SvgPixmap(image, iconSize, dpr)));
    return button;
}

QString ToQString(const Text& text) { return QString::fromStdU16String(text); }

// Where the window keeps what it remembers between runs.
QSettings Settings() { return QSettings(QStringLiteral("Quorbel"), QStringLiteral("Quorbel")); }

// The settings key under which the SEFAZ rules choice is kept between runs.
constexpr const char* kSefazRulesKey = "regrasSefaz";

// Runs the dialog modally. A cancel or an empty selection gives an empty path, and every caller
// treats an empty path as "do nothing".
QString DefaultRunFileDialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace

// The file dialog runner and the pause default to the real modal dialog and the repainting pause;
// the setters can swap them before a run.
TQuorbel::TQuorbel(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_runFileDialog(&DefaultRunFileDialog),
      m_pause(&PauseWithRepaint) {
    // Must come before BuildControls, because the controls load their pictures from ":/quorbel/".
    InitAppResources();
    // A top-level window of its own always has its own taskbar button here.
    setObjectName(QStringLiteral("Quorbel"));
    setWindowTitle(QStringLiteral("Quorbel"));
    // BuildControls places every control at fixed coordinates inside this size.
    setFixedSize(667, 448);
    setFont(WindowFont());
    SetBackground(this, kWindowColor);
    // A file dropped anywhere on the window is checked: the controls refuse a
    // file, so the drop reaches the window.
    setAcceptDrops(true);

    // Plain text here too, so a message is never read as markup.
    m_showMessage = [this](const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, windowTitle(), text, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    // Error texts can quote file contents: never let them render as markup.
    m_showError = [this](const QString& text) {
        QMessageBox box(QMessageBox::Critical, windowTitle(), text, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };

    // Created before BuildControls, because the grid is bound to it there.
    m_cdsListaProdutosXML = new ProductTableModel(this);
    m_cdsListaProdutosXML->setObjectName(QStringLiteral("CdsListaProdutosXML"));

    BuildControls();

    // Centres the window on the primary screen's available area. With no screen it stays where the
    // system put it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TQuorbel::~TQuorbel() = default;

void TQuorbel::BuildControls() {
    // Read once, here: every picture is drawn at the ratio the window has at build time.
    const qreal dpr = devicePixelRatioF();

    m_panel1 = new QWidget(this);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setGeometry(0, 0, 667, 41);
    SetBackground(m_panel1, kPanelColor);
    m_panel1->setCursor(Qt::PointingHandCursor);
    // Lets eventFilter turn presses on the panel into window moves.
    m_panel1->installEventFilter(this);

    // The picture and the title let presses through, so they drag the window too.
    m_image1 = new QLabel(m_panel1);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(-1, 2, 40, 40);
    m_image1->setPixmap(
        SvgPixmap(QStringLiteral(":/quorbel/images/xml_document.svg"), QSize(40, 40), dpr));
    m_image1->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_label2 =
        new QLabel(QStringLiteral("Validar Código de Barras dos  Produtos  do XML"), m_panel1);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setGeometry(50, 9, 340, 20);
    m_label2->setFont(LightFont(15, QFont::Bold));
    SetTextColor(m_label2, kCream);
    m_label2->setAttribute(Qt::WA_TransparentForMouseEvents);
    KeepCaptionWhole(m_label2);

    m_pngButton2 =
        ImageButton(m_panel1, "PNGButton2", QStringLiteral(":/quorbel/images/close.svg"), dpr);
    m_pngButton2->setGeometry(639, 3, 23, 27);
    m_pngButton2->setCursor(Qt::ArrowCursor);
    // Guarded turns any exception from a handler into an error box, so no exception leaves the
    // slot.
    connect(m_pngButton2, &QToolButton::clicked, this,
            [this] { Guarded([this] { PNGButton2Click(); }); });

    m_label1 = new QLabel(QStringLiteral("Arquivo XML:"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(10, 48, 82, 20);
    m_label1->setFont(LightFont(15));
    KeepCaptionWhole(m_label1);

    m_edit1 = new QLineEdit(this);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    m_edit1->setGeometry(93, 45, 534, 28);
    m_edit1->setFont(LightFont(15));
    m_edit1->setReadOnly(true);
    // The edit's text takes the window's active text colour instead of the edit's own palette
    // colour.
    SetTextColor(m_edit1, palette().color(QPalette::Active, QPalette::WindowText));

    m_pngButton1 =
        ImageButton(this, "PNGButton1", QStringLiteral(":/quorbel/images/search.svg"), dpr);
    m_pngButton1->setGeometry(636, 44, 23, 27);
    m_pngButton1->setCursor(Qt::PointingHandCursor);
    connect(m_pngButton1, &QToolButton::clicked, this,
            [this] { Guarded([this] { PNGButton1Click(); }); });

    m_label3 = new QLabel(QStringLiteral("Nenhum Produto com Código de Barras Inválido."), this);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label3->setGeometry(8, 79, 330, 21);
    m_label3->setFont(LightFont(16));
    SetTextColor(m_label3, kRed);
    KeepCaptionWhole(m_label3);
    // Stays hidden until RunFinished shows it for a run that listed nothing.
    m_label3->hide();

    // Progress of a run: not part of the result, shown only while one goes.
    m_progressLabel = new QLabel(this);
    m_progressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    m_progressLabel->setGeometry(400, 80, 261, 20);
    m_progressLabel->setFont(LightFont(14, QFont::Normal));
    m_progressLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetTextColor(m_progressLabel, kPanelColor.darker(140));
    m_progressLabel->hide();

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setGeometry(4, 102, 657, 4);
    m_progressBar->setTextVisible(false);
    m_progressBar->hide();

    m_dbGrid1 = new QTableView(this);
    m_dbGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_dbGrid1->setGeometry(4, 108, 657, 329);
    m_dbGrid1->setModel(m_cdsListaProdutosXML);
    m_dbGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QFont gridFont = LightFont(15);
    m_dbGrid1->setFont(gridFont);
    m_dbGrid1->horizontalHeader()->setFont(gridFont);
    m_dbGrid1->verticalHeader()->hide();
    // Rows are the font's height plus 4 px; the header is 2 px taller than a row.
    const int lineHeight = QFontMetrics(gridFont).height() + 4;
    m_dbGrid1->verticalHeader()->setDefaultSectionSize(lineHeight);
    m_dbGrid1->horizontalHeader()->setFixedHeight(lineHeight + 2);
    m_dbGrid1->horizontalHeader()->setHighlightSections(false);
    m_dbGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Shown as id, barras, nome; the table keeps its field order.
    QHeaderView* header = m_dbGrid1->horizontalHeader();
    // moveSection changes only the view's order. Barras, model column 2, is shown second, so the
    // grid reads id, barras, nome while the model keeps id, nome, barras.
    header->moveSection(header->visualIndex(ProductTableModel::BarrasField), 1);
    m_dbGrid1->setColumnWidth(ProductTableModel::IdField, 80);
    m_dbGrid1->setColumnWidth(ProductTableModel::NomeField, 395);
    // A grid sizes a 30-character text column to 30 digits plus its margins.
    const int digitWidth = QFontMetrics(gridFont).horizontalAdvance(QLatin1Char('0'));
    // If a '0' is 8 px wide, 30 digits give a column of 30 × 8 + 4 = 244 px.
    m_dbGrid1->setColumnWidth(ProductTableModel::BarrasField,
                              ProductTableModel::kBarrasSize * digitWidth + 4);

    BuildListMenu();

    // Tab goes from the grid to the path field, then to the panel; the grid holds focus at start.
    setTabOrder(m_dbGrid1, m_edit1);
    setTabOrder(m_edit1, m_panel1);
    m_dbGrid1->setFocus();
}

void TQuorbel::BuildListMenu() {
    m_copyAction = new QAction(QStringLiteral("Copiar"), this);
    m_copyAction->setObjectName(QStringLiteral("CopiarAction"));
    // Shown in the menu; the grid's own Ctrl+C would copy one cell, so the
    // key is taken in eventFilter.
    m_copyAction->setShortcut(QKeySequence::Copy);
    connect(m_copyAction, &QAction::triggered, this,
            [this] { Guarded([this] { CopySelectedRows(); }); });

    m_saveListAction = new QAction(QStringLiteral("Salvar lista…"), this);
    m_saveListAction->setObjectName(QStringLiteral("SalvarListaAction"));
    connect(m_saveListAction, &QAction::triggered, this,
            [this] { Guarded([this] { SaveList(); }); });

    m_folderAction = new QAction(QStringLiteral("Verificar pasta…"), this);
    m_folderAction->setObjectName(QStringLiteral("VerificarPastaAction"));
    connect(m_folderAction, &QAction::triggered, this,
            [this] { Guarded([this] { ChooseFolder(); }); });

    m_sefazRulesAction = new QAction(QStringLiteral("Regras da SEFAZ"), this);
    m_sefazRulesAction->setObjectName(QStringLiteral("RegrasSefazAction"));
    m_sefazRulesAction->setCheckable(true);
    m_sefazRulesAction->setToolTip(QStringLiteral(
        "Aplica as regras de GTIN da autorização da NF-e em vez da regra do EAN-13"));
    // The saved choice is applied before toggled is connected, so restoring it does not write it
    // straight back. With no saved value, the window's own rule applies.
    SetSefazRules(Settings().value(QLatin1String(kSefazRulesKey), false).toBool());
    // Each check or uncheck from the menu takes effect for the next run and is saved at once.
    connect(m_sefazRulesAction, &QAction::toggled, this, [this](bool on) {
        SetSefazRules(on);
        Settings().setValue(QLatin1String(kSefazRulesKey), on);
    });

    m_dbGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_dbGrid1, &QWidget::customContextMenuRequested, this, &TQuorbel::ShowListMenu);
    // The grid's filter catches Ctrl+C before the grid handles it.
    m_dbGrid1->installEventFilter(this);
}

void TQuorbel::ShowListMenu(const QPoint& position) {
    // No menu during a run; ImportaXMLNFe sets m_running and clears it when the run ends.
    if (m_running) return;
    QMenu menu(this);
    // Copy and save need at least one row; the folder and rules entries are always offered.
    m_copyAction->setEnabled(m_cdsListaProdutosXML->RecordCount() > 0);
    m_saveListAction->setEnabled(m_cdsListaProdutosXML->RecordCount() > 0);
    menu.addAction(m_copyAction);
    menu.addAction(m_saveListAction);
    menu.addSeparator();
    menu.addAction(m_folderAction);
    menu.addAction(m_sefazRulesAction);
    // The position arrives in viewport coordinates, as a scroll area reports them, so it is mapped
    // from the viewport.
    menu.exec(m_dbGrid1->viewport()->mapToGlobal(position));
}

void TQuorbel::SetSefazRules(bool on) {
    // Only the next run reads m_rules; the list already shown keeps its own rules in m_listRules.
    m_rules = on ? report::RuleSet::Sefaz : report::RuleSet::Window;
    // Skips setChecked when the action already shows the state, so a call from the toggled handler
    // changes nothing.
    if (m_sefazRulesAction->isChecked() != on) m_sefazRulesAction->setChecked(on);
}

void TQuorbel::CopySelectedRows() {
    // Every row with a selected cell, top to bottom; the current row when
    // nothing is selected.
    std::set<int> rows;
    // The set sorts and removes duplicates: a row with three selected cells is copied once, and
    // rows come out top to bottom.
    for (const QModelIndex& index : m_dbGrid1->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    if (rows.empty() && m_dbGrid1->currentIndex().isValid())
        rows.insert(m_dbGrid1->currentIndex().row());
    if (rows.empty()) return;
    std::vector<run::ProductRow> listed;
    for (const int row : rows) listed.push_back(m_cdsListaProdutosXML->ListedRow(row));
    QGuiApplication::clipboard()->setText(ToQString(run::ClipboardText(listed)));
}

void TQuorbel::SaveList() {
    QString path;
    {
        QFileDialog dialog(this, QStringLiteral("Salvar a lista"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("Planilha CSV (*.csv)"));
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        dialog.selectFile(QStringLiteral("quorbel.csv"));
        // The dialog is scoped so that it is destroyed before the file is written. It uses the
        // same replaceable runner as the open dialogs.
        path = m_runFileDialog(dialog);
    }
    if (path.isEmpty()) return;
    // Built from UTF-16, so std::filesystem converts the name, not QString's local 8-bit encoding.
    std::ofstream out(std::filesystem::path(path.toStdU16String()),
                      std::ios::binary | std::ios::trunc);
    // A file that cannot be opened and a write that WriteExcelList reports as failed give the same
    // error box. The findings go out in run order, under the rules the list was made with.
    if (!out ||
        !run::WriteExcelList(out, m_cdsListaProdutosXML->FindingsInRunOrder(), m_listRules)) {
        m_showError(QStringLiteral("Não foi possível gravar o arquivo %1")
                        .arg(QDir::toNativeSeparators(path)));
    }
}

void TQuorbel::ChooseFolder() {
    QString path;
    {
        QFileDialog dialog(this, QStringLiteral("Selecionar a pasta das notas"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        path = m_runFileDialog(dialog);
    }
    // A chosen folder goes down the same road as a file; CheckRun gets the path as it is.
    if (path.isEmpty()) return;
    OpenFile(path);
}

bool TQuorbel::eventFilter(QObject* watched, QEvent* event) {
    // Every press on the panel starts a system move and is consumed. The close button is a child
    // with its own events, so its clicks never come here.
    if (watched == m_panel1 && event->type() == QEvent::MouseButtonPress) {
        Guarded([this] { Panel1MouseDown(); });
        return true;
    }
    // Accepting the ShortcutOverride makes Qt deliver the key as a KeyPress instead of firing the
    // action's shortcut. The copy therefore happens once, on the KeyPress.
    if (watched == m_dbGrid1 &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // Taken before the grid copies its one current cell.
        event->accept();
        if (event->type() == QEvent::KeyPress) Guarded([this] { CopySelectedRows(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Engine errors show their own message, other standard exceptions their what() read as UTF-8, and
// anything else a fixed text. None of them reaches the event loop.
void TQuorbel::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& error) {
        m_showError(QString::fromStdU16String(error.Message()));
    } catch (const std::exception& error) {
        m_showError(QString::fromUtf8(error.what()));
    } catch (...) {
        m_showError(QStringLiteral("Erro inesperado."));
    }
}

void TQuorbel::Panel1MouseDown() {
    // The window has no title bar: the system moves it as it would by one.
    if (QWindow* window = windowHandle()) window->startSystemMove();
}

void TQuorbel::PNGButton2Click() {
    // Nothing to save or ask: the tool writes nothing.
    std::fflush(nullptr);
    std::_Exit(0);
}

void TQuorbel::PNGButton1Click() {
    QString path;
    {
        // Freed before the run: its file-name completer popup would otherwise
        // stay over the grid for the whole run, while input is blocked.
        QFileDialog OpenDialog(this, QStringLiteral("Selecionar o Arquixo XML da Nota"));
        OpenDialog.setAcceptMode(QFileDialog::AcceptOpen);
        OpenDialog.setDefaultSuffix(QStringLiteral("*-nfe.XML"));
        path = m_runFileDialog(OpenDialog);
    }
    // A cancelled dialog leaves the window and the grid as they were.
    if (path.isEmpty()) return;
    OpenFile(path);
}

void TQuorbel::OpenFile(const QString& path) {
    // Errors from setting the path or from the run show through Guarded. FileDone is emitted
    // afterwards whether the run succeeded or raised, so anything waiting on it is always told.
    Guarded([&] {
        m_edit1->setText(QDir::toNativeSeparators(path));
        ImportaXMLNFe(path);
    });
    // Emitted after every OpenFile, so a caller can wait for the run to end.
    emit FileDone();
}

namespace {

// A local file URL becomes its path in UTF-8. Any other URL only marks that the drag carries
// something else.
run::DraggedItems Dragged(const QMimeData& data) {
    run::DraggedItems items;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            items.files.push_back(url.toLocalFile().toStdString());
        else
            items.others = true;
    }
    return items;
}

}  // namespace

// Judges a drag with no window behind it: not busy, and the copy permission left at DraggedItems'
// default.
QString DroppedLocalFile(const QMimeData& data) {
    return QString::fromStdString(run::AcceptedDrop(Dragged(data), false));
}

QString TQuorbel::AcceptableDrop(const QDropEvent& event) const {
    // The file is only read: a drag that would move it is offered a copy.
    run::DraggedItems items = Dragged(*event.mimeData());
    items.copyAllowed = (event.possibleActions() & Qt::CopyAction) != 0;
    // An empty result means the drop is refused.
    return QString::fromStdString(run::AcceptedDrop(items, IsBusy()));
}

// An enter is judged exactly like a move, so the cursor is right from the first moment.
void TQuorbel::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

// Accepting or refusing each move is what the drag's cursor shows.
void TQuorbel::dragMoveEvent(QDragMoveEvent* event) {
    if (AcceptableDrop(*event).isEmpty()) {
        event->ignore();
        return;
    }
    // The proposed action is replaced by a copy, so the source is never asked to delete the file.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TQuorbel::dropEvent(QDropEvent* event) {
    const QString path = AcceptableDrop(*event);
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The run starts once the drop is over, so the program the file came
    // from is not kept waiting for the whole run.
    m_dropPending = true;
    QTimer::singleShot(0, this, [this, path] {
        // m_dropPending stays true from the drop until the queued run begins.
        m_dropPending = false;
        OpenFile(path);
    });
}

void TQuorbel::ImportaXMLNFe(const QString& CaminhoXML) {
    // m_running keeps the list menu shut during the run. The guard's destructor calls EndRun and
    // clears the flag however Run ends, including by an exception, which Guarded in OpenFile then
    // shows.
    m_running = true;
    struct Running {
        TQuorbel* window;
        ~Running() {
            window->EndRun();
            window->m_running = false;
        }
    } running{this};
    run::CheckRun checkRun(*this);
    checkRun.SetRules(m_rules);
    // encodeName gives the path in the local 8-bit file-name encoding. The window's pause function
    // goes with it.
    checkRun.Run(QFile::encodeName(CaminhoXML).toStdString(), m_pause);
}

void TQuorbel::FileRejected(const Text& reason) {
    m_showMessage(ToQString(run::InvalidFileMessage(reason)));
}

void TQuorbel::RunStarted(int) {
    // Clears the grid with its views frozen, records the rules this list is made under for
    // SaveList, and blocks user input until EndRun releases the blocker.
    Zera_tabela(m_cdsListaProdutosXML, true);
    m_listRules = m_rules;
    m_inputBlocker = std::make_unique<UserInputBlocker>();
}

void TQuorbel::ItemPending(int item, int total) { ShowProgress(item, total); }

void TQuorbel::ProductListed(const run::ProductRow& row) { m_cdsListaProdutosXML->InsertRow(row); }

void TQuorbel::RunFinished(bool anyListed) {
    // The Running guard in ImportaXMLNFe calls EndRun again. The second call only hides what is
    // already hidden and resets an empty pointer.
    EndRun();
    // The no-findings label shows only when nothing was listed, and is hidden otherwise.
    m_label3->setVisible(!anyListed);
}

void TQuorbel::RunFailed(const Text& message) {
    EndRun();
    m_showError(ToQString(message));
}

void TQuorbel::EndRun() {
    HideProgress();
    m_inputBlocker.reset();
}

void TQuorbel::Zera_tabela(ProductTableModel* Objeto, bool DisableControls) {
    // A null table is left alone.
    if (Objeto == nullptr) return;
    // The table has no constraints to suspend; only the bound grid waits.
    if (DisableControls) Objeto->DisableControls();
    // The destructor re-enables the views even if Recreate throws, so the grid is not left frozen.
    struct Resume {
        ProductTableModel* table;
        bool active;
        ~Resume() {
            if (active) table->EnableControls();
        }
    } resume{Objeto, DisableControls};
    // When controls are disabled, Recreate sends no signals of its own; the single reset comes
    // from EnableControls.
    Objeto->Recreate();
}

void TQuorbel::ShowProgress(int item, int total) {
    // For item 3 of 10: the label reads "Verificando item 3 de 10", and the bar has range 0 to 10
    // with value 3, so it is 30% full.
    m_progressLabel->setText(QStringLiteral("Verificando item %1 de %2").arg(item).arg(total));
    m_progressBar->setRange(0, total);
    m_progressBar->setValue(item);
    m_progressLabel->show();
    m_progressBar->show();
}

void TQuorbel::HideProgress() {
    // Only the progress strip is hidden; the grid and the result label are left as the run set
    // them.
    m_progressLabel->hide();
    m_progressBar->hide();
}

}  // namespace quorbel::app
