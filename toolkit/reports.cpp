/*
 * Turns raw bytes, numbers, signals and commands into text for reports or for a shell. The
 * functions share no state, so they can be called in any order. The longest path runs through
 * shown, which splits a text into views of its lines, asks control_byte whether a candidate's text
 * needs escaping, and passes each kept piece through without_controls if so. shell_command scans a
 * command a byte at a time and hands back the same string whenever exec might change its meaning.
 */
#include "toolkit/reports.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include <unistd.h>

namespace reports {

std::string first_line(const std::string& text)
{
    // Without a newline, find gives npos and substr takes the whole text.
    const std::string line = text.substr(0, text.find('\n'));
    return line.size() > 200 ? line.substr(0, 200) + "..." : line;
}

std::string seconds_text(double t)
{
    char buffer[32];
    // Three decimals would show 0.000012 as 0.000, so below a millisecond two significant digits
    // are used instead: 1.2e-05.
    std::snprintf(buffer, sizeof buffer, t < 0.001 ? "%.2g s" : "%.3f s", t);
    return buffer;
}

std::string fixed(double v, int decimals)
{
    // 48 bytes hold any double below 1e40 with up to 6 decimals; larger values are cut
    // short by snprintf, never written past the buffer.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// 12800 KiB / 1024 gives "12.5 MiB".
std::string mib_text(long long kib) { return fixed(static_cast<double>(kib) / 1024, 1) + " MiB"; }

std::string signal_text(int sig)
{
    const char* name = strsignal(sig);
    // The name is added only if strsignal returned one, since building a string from a null
    // pointer is undefined.
    return "signal " + std::to_string(sig) + (name ? std::string(" (") + name + ")" : "");
}

std::string shell_command(const std::string& candidate)
{
    std::string first;   // the first word, quotes removed
    bool in_first = true, started = false;
    char quote = 0;
    for (std::size_t i = 0; i < candidate.size(); ++i) {
        const char c = candidate[i];
        if (quote == '\'') {
            quote = c == '\'' ? 0 : quote;
        } else if (quote == '"') {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                quote = 0;
            } else if (c == '`') {
                // Backquotes still start a command substitution inside double quotes, so such a
                // command is left to the shell as given.
                return candidate;
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
            started = true;
            continue;
        } else if (c == '\\') {
            ++i;
        } else if (c == ' ' || c == '\t') {
            // Blanks before the first word do not end it; only a blank after something has been
            // read does.
            in_first = in_first && !started;
            // An equals sign matters only in the first word: "A=1 prog" is an assignment and is
            // returned unchanged, while "prog x=1" can still get exec.
            continue;
        } else if (std::string_view("|&;()<>{}!`\n#~*?[").find(c) != std::string_view::npos ||
                   (c == '=' && in_first)) {
            return candidate;
        }
        // A backslash as the last byte moves i past the end, hence the bound check.
        if (in_first && i < candidate.size()) {
            first += candidate[i];
            started = true;
        }
    }
    // exec looks for a program to run, so a word that the shell itself handles, such as cd or
    // while, would fail or change meaning behind it.
    static const std::set<std::string> builtins = {
        "exit", "return", "cd", ".", "source", "eval", "exec", "set", "export", "read", "kill", "true", "false",
        "echo", "printf", "test", "[", ":", "wait", "trap", "shift", "unset", "alias", "ulimit", "umask", "times",
        "type", "command", "local", "readonly", "getopts", "hash", "jobs", "fg", "bg", "if", "then", "else", "elif",
        "fi", "for", "while", "until", "do", "done", "case", "esac", "function", "time", "break", "continue"};
    return quote != 0 || builtins.count(first) ? candidate : "exec " + candidate;
}

// Nothing can be escaped inside single quotes, so each quote in the text closes the word, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shell_quote(const std::string& text)
{
    std::string q = "'";
    for (char c : text) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

std::string printf_format(const std::string& bytes)
{
    std::string f;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            f += "\\n";
        } else if (c >= 0x20 && c < 0x7f && c != '%' && c != '\\' && c != '\'') {
            f += static_cast<char>(c);
        } else {
            // An octal escape takes up to three digits, so all three are written: byte 1 followed
            // by the character 2 gives \0012, where \12 would be read as a newline.
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\%03o", c);
            f += esc;
        }
    }
    return f;
}

bool prints_plainly(const std::string& text)
{
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (!(c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7f))) {
            return false;
        }
    }
    return true;
}

bool control_byte(char ch)
{
    // Where char is signed, bytes from 0x80 up are negative and would pass the test for below
    // 0x20; the cast keeps UTF-8 text from being escaped.
    const auto c = static_cast<unsigned char>(ch);
    return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7f;
}

std::string without_controls(std::string_view line)
{
    std::string s;
    for (const char ch : line) {
        if (control_byte(ch)) {
            static const char hex[] = "0123456789abcdef";
            const auto c = static_cast<unsigned char>(ch);
            s += "\\x";
            s += hex[c >> 4];
            s += hex[c & 15];
        } else {
            s += ch;
        }
    }
    return s;
}

std::string shown(const std::string& text, std::size_t shown_limit, bytes_from from)
{
    if (text.empty()) {
        return "    (nothing)\n";
    }
    std::vector<std::string_view> lines;
    // A newline ends a line rather than starting another, so "a\n" is one line and "a\n\nb" is
    // three, the middle one empty.
    for (std::size_t at = 0; at < text.size();) {
        const auto end = text.find('\n', at);
        const auto stop = end == std::string::npos ? text.size() : end;
        lines.push_back(std::string_view(text).substr(at, stop - at));
        at = stop + 1;
    }
    const bool escape = from == bytes_from::candidate && std::any_of(text.begin(), text.end(), control_byte);
    // The cut comes before the escaping, so room counts bytes of the text itself, not the longer
    // \xHH forms.
    const auto line = [escape](std::string_view l, std::size_t room) {
        const std::string_view kept = l.substr(0, room);
        return "    " + (escape ? without_controls(kept) : std::string(kept)) +
               (l.size() <= room ? ""
                                 : " ... (" + std::to_string(l.size() - room) + " more bytes of this line not shown)") +
               "\n";
    };
    std::string s;
    if (text.size() <= shown_limit) {
        for (std::string_view l : lines) {
            s += line(l, shown_limit);
        }
    } else {
        // With a limit of 10, four lines of 4 bytes each (20 with newlines) give half = 5: the
        // head takes one line (4 + 1), the tail takes one, and the middle reads "2 lines, 10 bytes
        // not shown".
        const std::size_t half = shown_limit / 2;
        std::size_t head = 0, head_bytes = 0;
        while (head < lines.size() && head_bytes < half) {
            s += line(lines[head], half - head_bytes);
            head_bytes += std::min(lines[head].size(), half - head_bytes) + 1;
            ++head;
        }
        std::size_t tail = lines.size(), tail_bytes = 0;
        std::vector<std::string> tail_lines;
        // Stopping at head keeps a line from being shown twice; a text of one long line therefore
        // shows only its beginning.
        while (tail > head && tail_bytes < half) {
            --tail;
            tail_lines.push_back(line(lines[tail], half - tail_bytes));
            tail_bytes += std::min(lines[tail].size(), half - tail_bytes) + 1;
        }
        if (tail > head) {
            std::size_t bytes = 0;
            for (std::size_t i = head; i < tail; ++i) {
                bytes += lines[i].size() + 1;
            }
            s += "    ... (" + std::to_string(tail - head) + " lines, " + std::to_string(bytes) + " bytes not shown)\n";
        }
        // The tail was gathered from the last line upwards, so it is written in reverse.
        for (auto it = tail_lines.rbegin(); it != tail_lines.rend(); ++it) {
            s += *it;
        }
    }
    if (text.back() != '\n') {
        s += "    (no newline at the end)\n";
    }
    if (escape) {
        s += "    (bytes that would drive a terminal, such as ESC, are shown as \\xHH)\n";
    }
    return s;
}

std::string current_directory()
{
    std::vector<char> buffer(4096);
    // ERANGE means the path did not fit, so the buffer doubles and getcwd is tried again; any
    // other error gives up.
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) {
            return ".";
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// Each row must have exactly as many cells as head: a shorter one is read past its end here, a
// longer one indexes past width below. Widths count bytes.
std::string columns(const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows,
                    std::size_t figures_from)
{
    std::vector<std::size_t> width(head.size());
    for (std::size_t c = 0; c < head.size(); ++c) {
        width[c] = head[c].size();
        for (const auto& r : rows) {
            width[c] = std::max(width[c], r[c].size());
        }
    }
    std::string text;
    const auto line = [&](const std::vector<std::string>& cells) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const std::string pad(width[c] - cells[c].size(), ' ');
            text += (c ? "  " : "") + (c >= figures_from ? pad + cells[c] : cells[c] + (c + 1 < cells.size() ? pad : ""));
        }
        text += '\n';
    };
    line(head);
    for (const auto& r : rows) {
        line(r);
    }
    return text;
}

}  // namespace reports
