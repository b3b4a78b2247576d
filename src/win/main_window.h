// The Quorbel window on Win32: pick an NF-e file or a folder of them, check
// every product's barcode, list the offending products, and take the list out
// (clipboard, a CSV file). The run itself is run::CheckRun.
#pragma once

#include <windows.h>

#include <string>

#include "run/check_run.h"
#include "win/control_ids.h"
#include "win/fonts.h"
#include "win/product_list.h"
#include "win/window.h"

namespace quorbel::win {

class DropTarget;

class MainWindow : public Window, private run::RunObserver {
public:
    MainWindow();
    ~MainWindow() override;

    // Borderless, 667 x 448 at 96 dpi, centred on the desktop; shown.
    bool Create(int show);

    // What confirming `path` (a file or a folder) in the open dialog does: the
    // edit box shows it, then the check run starts. Ignored while a run goes.
    void OpenFile(const std::string& path);
    // OpenFile once the message loop runs, as a file given on the command
    // line or dropped is checked after the window is up.
    void OpenFileLater(const std::string& path);

    bool Busy() const { return m_run.Running(); }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    void CreateControls();
    void Layout(UINT dpi);
    int Scaled(int value) const { return MulDiv(value, static_cast<int>(m_dpi), 96); }
    RECT PanelRect() const;
    void Paint();
    void DrawButton(const DRAWITEMSTRUCT& item);
    void Search();
    void ShowListMenu(POINT screen);
    void CopySelection();
    void SaveList();
    void SwitchSefazRules();
    void CheckFolder();
    void ScheduleStep(run::CheckRun::Clock::time_point due);
    void EndRun();

    void FileRejected(const Text& reason) override;
    void RunStarted(int total) override;
    void ItemPending(int item, int total) override;
    void ProductListed(const run::ProductRow& row) override;
    void RunFinished(bool anyListed) override;
    void RunFailed(const Text& message) override;

    UINT m_dpi = 96;
    run::CheckRun m_run;
    // The rules of the rows on screen, which the list is saved with.
    report::RuleSet m_listedRules = report::RuleSet::Window;
    ProductList m_list;
    DropTarget* m_dropTarget = nullptr;
    std::string m_later;

    HWND m_title = nullptr;
    HWND m_close = nullptr;
    HWND m_fileLabel = nullptr;
    HWND m_path = nullptr;
    HWND m_search = nullptr;
    HWND m_nothingFound = nullptr;
    HWND m_progressText = nullptr;
    HWND m_progressBar = nullptr;

    HICON m_picture = nullptr;
    HICON m_closeIcon = nullptr;
    HICON m_searchIcon = nullptr;
    HBRUSH m_windowBrush = nullptr;
    HBRUSH m_panelBrush = nullptr;

    std::wstring m_lightFace;
    Font m_titleFont;
    Font m_fileLabelFont;
    Font m_nothingFoundFont;
    Font m_lightFont;
    Font m_progressFont;
};

}  // namespace quorbel::win
