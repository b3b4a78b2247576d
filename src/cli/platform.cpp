#include "cli/platform.h"

#include <iostream>
#include <streambuf>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "core/text.h"
#else
#include <unistd.h>
#endif

namespace quorbel::cli {

#if defined(_WIN32)

namespace {

// The length of `bytes` without a UTF-8 sequence cut short at its end, which
// waits for the rest of its bytes.
std::size_t completeUtf8Length(std::string_view bytes) {
    const std::size_t size = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return needed > back ? size - back : size;
    }
    return size;
}

// A stream buffer that writes UTF-8 on a Windows console as UTF-16 text.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : m_console(console) {
        setp(m_buffer, m_buffer + sizeof m_buffer);
    }

protected:
    int_type overflow(int_type ch) override {
        if (writeOut() != 0) return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    int sync() override { return writeOut(); }

private:
    int writeOut() {
        m_pending.append(pbase(), pptr());
        setp(m_buffer, m_buffer + sizeof m_buffer);
        const std::size_t complete = completeUtf8Length(m_pending);
        const Text text = FromUtf8(std::string_view(m_pending).substr(0, complete));
        m_pending.erase(0, complete);
        std::size_t done = 0;
        while (done < text.size()) {
            // Consoles take limited writes; 8192 characters is well within them.
            const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 8192));
            DWORD written = 0;
            if (!WriteConsoleW(m_console, text.data() + done, chunk, &written, nullptr) ||
                written == 0) {
                return -1;
            }
            done += written;
        }
        return 0;
    }

    HANDLE m_console;
    char m_buffer[4096];
    std::string m_pending;
};

bool isConsole(HANDLE handle, DWORD& mode) {
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

void setUp(std::ostream& stream, DWORD handleId, std::FILE* file) {
    const HANDLE handle = GetStdHandle(handleId);
    DWORD mode = 0;
    if (isConsole(handle, mode)) {
        // Lives as long as the program: the stream may be flushed at exit.
        stream.rdbuf(new ConsoleBuffer(handle));
    } else {
        _setmode(_fileno(file), _O_BINARY);
    }
}

}  // namespace

std::vector<std::string> argumentsFromWide(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::wstring_view wide(argv[i]);
        args.push_back(ToUtf8(Text(wide.begin(), wide.end())));
    }
    return args;
}

bool consoleOwnedAlone() {
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

void waitForEnter() {
    std::cout << "\nPressione Enter para fechar." << std::flush;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    wchar_t buffer[64];
    DWORD read = 0;
    DWORD mode = 0;
    if (!isConsole(input, mode)) return;
    // A line read from the console ends with Enter; a longer line comes in
    // several reads.
    while (ReadConsoleW(input, buffer, 64, &read, nullptr) && read > 0) {
        if (std::wstring_view(buffer, read).find(L'\n') != std::wstring_view::npos ||
            std::wstring_view(buffer, read).find(L'\r') != std::wstring_view::npos)
            break;
    }
}

void setUpStandardStreams() {
    // A file piped in arrives byte for byte.
    _setmode(_fileno(stdin), _O_BINARY);
    setUp(std::cout, STD_OUTPUT_HANDLE, stdout);
    setUp(std::cerr, STD_ERROR_HANDLE, stderr);
}

bool stderrIsTerminal() {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (!isConsole(handle, mode)) return false;
    if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
    return SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

unsigned coreCount() {
    const DWORD count = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
    return count > 0 ? static_cast<unsigned>(count) : 1;
}

#else

void setUpStandardStreams() {}

bool stderrIsTerminal() { return isatty(STDERR_FILENO) != 0; }

unsigned coreCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}

#endif

}  // namespace quorbel::cli
