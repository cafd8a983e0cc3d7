// How the tools that run a user's solver show runs and texts in their reports: a first
// line of an error stream, seconds, signals, a text as an indented block (its head and
// tail when long, the control bytes of a candidate's output escaped), and shell words
// and printf formats that write given bytes exactly, and summary tables in columns. Also
// the form in which a candidate's command line is run by /bin/sh.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace reports {

// The first line of `text`, cut at 200 bytes ("..." then).
std::string first_line(const std::string& text);

// "0.123 s" (or "1.2e-05 s" below a millisecond).
std::string seconds_text(double t);

// `v` with exactly `decimals` digits after the point, rounded: fixed(2.345, 1) is "2.3".
std::string fixed(double v, int decimals);

// A memory size in KiB as MiB with one decimal: "12.5 MiB".
std::string mib_text(long long kib);

// "signal 11 (Segmentation fault)".
std::string signal_text(int sig);

// The candidate's command for /bin/sh. A simple command (a program and its words, no
// operator, redirection or assignment outside quotes, not a shell builtin or keyword)
// is run with exec, so that its own wait status reaches the tool: a shell that runs a
// command reports a crash of it as an exit status (139 for signal 11), which cannot be
// told from that exit. Anything else is run as given.
std::string shell_command(const std::string& candidate);

// A shell word that stands for `text` exactly.
std::string shell_quote(const std::string& text);

// A printf format that writes `bytes` exactly: printable ASCII as itself, newline as \n,
// everything else (and % \ ') as a three-digit octal escape.
std::string printf_format(const std::string& bytes);

// Whether every byte of `text` is printable ASCII, a tab or a newline.
bool prints_plainly(const std::string& text);

// Whether a byte is a control character that a terminal would act on (ESC, BEL, CR,
// NUL, DEL, ...) rather than print; tab and newline are kept as layout.
bool control_byte(char ch);

// A line as it may reach a terminal: control bytes as \xHH.
std::string without_controls(std::string_view line);

// Who wrote a text: the suite (shown as it is) or a candidate (its control bytes escaped).
enum class bytes_from { suite, candidate };

// `text` as shown, each line indented: whole up to `shown_limit` bytes, else its first
// and last lines up to half of that each (a longer line cut), with what is left out
// said between them; a missing final newline is said too. What a candidate wrote may
// hold control bytes that would drive the terminal: they are shown as \xHH, and said so.
std::string shown(const std::string& text, std::size_t shown_limit, bytes_from from = bytes_from::suite);

// The working folder, or "." when it cannot be read.
std::string current_directory();

// A summary table as text, one line a row, the head first: columns two blanks apart, each
// as wide as its widest cell; the columns from `figures_from` on (the figures) set to the
// right, the others to the left, with no blanks after a row's last cell.
std::string columns(const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows,
                    std::size_t figures_from);

}  // namespace reports
