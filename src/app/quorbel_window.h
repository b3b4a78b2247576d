// The main window: pick an NF-e file, check every product's barcode, list the
// offending products.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/product_table_model.h"
#include "run/check_run.h"

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFileDialog;
class QLabel;
class QMimeData;
class QLineEdit;
class QProgressBar;
class QTableView;
class QToolButton;

namespace quorbel::app {

class UserInputBlocker;

class TQuorbel : public QWidget, private run::RunObserver {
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
    // read or holds no NF-e document shows "Arquivo NFe Inválido", with the
    // reason below it, and leaves table and label as they were.
    void ImportaXMLNFe(const QString& CaminhoXML);

    // What confirming `path` in the open dialog does, for a file given from
    // outside the window (command line, drop): Edit1 shows the path, then the
    // check run. An error the run does not handle goes to the error box.
    // Emits FileDone at the end, as the dialog path does.
    void OpenFile(const QString& path);

    // From the start of a check run (or of a drop waiting for its run) to its
    // end; the window takes no drop meanwhile.
    bool IsBusy() const { return m_running || m_dropPending; }

    // Empties the table (close, create anew, open); with DisableControls the
    // grid is told once, at the end. Does nothing without a table.
    void Zera_tabela(ProductTableModel* Objeto, bool DisableControls);

    ProductTableModel& CdsListaProdutosXML() { return *m_cdsListaProdutosXML; }

    // The list's context menu: "Copiar" (also Ctrl+C) puts the selected rows
    // on the clipboard as tab-separated text with the column titles; "Salvar
    // lista…" writes every row in quorbel-check's excel format; "Verificar
    // pasta…" checks every *.xml of a folder; "Regras da SEFAZ" switches the
    // next runs to the authorisation's GTIN rules, remembered between runs.
    QAction* CopyAction() const { return m_copyAction; }
    QAction* SaveListAction() const { return m_saveListAction; }
    QAction* FolderAction() const { return m_folderAction; }
    QAction* SefazRulesAction() const { return m_sefazRulesAction; }

    // Replaceable so tests and the screenshot helper neither block on a dialog
    // nor wait 200 ms per item. The defaults are the real ones.
    void SetFileDialogRunner(FileDialogRunner runner) { m_runFileDialog = std::move(runner); }
    void SetPause(Pause pause) { m_pause = std::move(pause); }
    void SetMessageBox(MessageShower shower) { m_showMessage = std::move(shower); }
    void SetErrorBox(MessageShower shower) { m_showError = std::move(shower); }

signals:
    // A file given to OpenFile or picked in the dialog has been dealt with,
    // whatever the outcome (listed products, red label, message or error box
    // closed).
    void FileDone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void PNGButton1Click();
    void PNGButton2Click();
    void Panel1MouseDown();

    // An error no one else handles ends the handler, shows its message in the
    // error box, and the program goes on.
    void Guarded(const std::function<void()>& handler);

    void ShowProgress(int item, int total);
    void HideProgress();
    // The run is over, however it ended: progress hidden, input taken again.
    void EndRun();

    // What the check run tells the window.
    void FileRejected(const Text& reason) override;
    void RunStarted(int total) override;
    void ItemPending(int item, int total) override;
    void ProductListed(const run::ProductRow& row) override;
    void RunFinished(bool anyListed) override;
    void RunFailed(const Text& message) override;

    void BuildControls();
    void BuildListMenu();
    void ShowListMenu(const QPoint& position);
    void CopySelectedRows();
    void SaveList();
    void ChooseFolder();
    void SetSefazRules(bool on);

    // The file a drop would check, or empty text when the window refuses it.
    QString AcceptableDrop(const QDropEvent& event) const;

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

    QAction* m_copyAction = nullptr;
    QAction* m_saveListAction = nullptr;
    QAction* m_folderAction = nullptr;
    QAction* m_sefazRulesAction = nullptr;
    // The rules of the next run, and those of the rows listed now.
    report::RuleSet m_rules = report::RuleSet::Window;
    report::RuleSet m_listRules = report::RuleSet::Window;

    bool m_running = false;
    bool m_dropPending = false;
    // Lives from the start of a run's items to the run's end.
    std::unique_ptr<UserInputBlocker> m_inputBlocker;
};

// The one local file that dropped data names, or empty text for anything
// else: several files, a folder, a remote address, text without a file.
QString DroppedLocalFile(const QMimeData& data);

}  // namespace quorbel::app
