/*
 * Accepts files dragged onto the window through OLE drag and drop. Each event reads the dragged
 * file names from the data object and lets run::AcceptedDrop choose one path, given whether a
 * check is running; an empty path means the drop is refused. DragEnter remembers that path so
 * DragOver can answer without rereading the data, and Drop hands the path to the open callback.
 */
#include "win/drop_target.h"

#include <shellapi.h>

#include <vector>

#include "run/launch_arguments.h"
#include "win/wide.h"

namespace quorbel::win {

DropTarget::DropTarget(std::function<bool()> busy, std::function<void(const std::string&)> open)
    : m_busy(std::move(busy)), m_open(std::move(open)) {}

// Hands out only the IUnknown and IDropTarget views, each with a new reference that the caller
// releases.
HRESULT DropTarget::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG DropTarget::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }

ULONG DropTarget::Release() {
    const LONG left = InterlockedDecrement(&m_references);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

std::string DropTarget::Accepted(IDataObject* data, DWORD allowed) const {
    run::DraggedItems items;
    items.copyAllowed = (allowed & DROPEFFECT_COPY) != 0;
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (data == nullptr || FAILED(data->GetData(&format, &medium))) {
        // No file names at all: text, an address.
        items.others = true;
        return run::AcceptedDrop(items, m_busy());
    }
    const auto drop = static_cast<HDROP>(GlobalLock(medium.hGlobal));
    if (drop != nullptr) {
        // Index 0xFFFFFFFF asks DragQueryFileW for the number of files rather than a name.
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // A null buffer gives the name's length without its null, hence the extra character.
            std::vector<wchar_t> name(DragQueryFileW(drop, i, nullptr, 0) + 1);
            DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size()));
            items.files.push_back(Utf8(name.data()));
        }
        GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    // One file, or one folder whose *.xml files are checked one after another.
    return run::AcceptedDrop(items, m_busy());
}

HRESULT DropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
    m_file = Accepted(data, *effect);
    *effect = m_file.empty() ? DROPEFFECT_NONE : DROPEFFECT_COPY;
    return S_OK;
}

// Refuses whenever the source stops offering a copy or a check has begun since DragEnter.
HRESULT DropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
    *effect = m_file.empty() || m_busy() || (*effect & DROPEFFECT_COPY) == 0 ? DROPEFFECT_NONE
                                                                             : DROPEFFECT_COPY;
    return S_OK;
}

HRESULT DropTarget::DragLeave() {
    m_file.clear();
    return S_OK;
}

// The path is read again from the dropped data, and m_file is cleared so a later DragOver refuses
// until the next DragEnter.
HRESULT DropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
    const std::string file = Accepted(data, *effect);
    m_file.clear();
    if (file.empty()) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    *effect = DROPEFFECT_COPY;
    // Never let an error cross into the system's drag code.
    try {
        m_open(file);
    } catch (...) {
    }
    return S_OK;
}

}  // namespace quorbel::win
