// Files dragged onto the window: one local file or one folder is taken,
// anything else is refused while the drag is still in the air, so its cursor
// says so.
#pragma once

#include <oleidl.h>

#include <functional>
#include <string>

namespace quorbel::win {

// A COM object is freed by its own Release, never deleted through the
// interface, whose destructor is not virtual.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class DropTarget final : public IDropTarget {
public:
    // `busy` says whether a run goes; `open` gets the dropped file or folder
    // (UTF-8).
    DropTarget(std::function<bool()> busy, std::function<void(const std::string&)> open);

    DropTarget(const DropTarget&) = delete;
    DropTarget& operator=(const DropTarget&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point,
                                        DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point,
                                   DWORD* effect) override;

private:
    // The file or folder the drop would check, or empty text.
    std::string Accepted(IDataObject* data, DWORD allowed) const;

    LONG m_references = 1;
    std::function<bool()> m_busy;
    std::function<void(const std::string&)> m_open;
    // What DragEnter found, for the moves that follow.
    std::string m_file;
};
#pragma GCC diagnostic pop

}  // namespace quorbel::win
