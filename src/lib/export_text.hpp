#pragma once
// The texts games leave the program in: the TXT and CSV export files, the
// clipboard rows, the default file name and its preview, the choice of rows
// by 1-based index, and the rewrite of the system's file error texts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/number_mask.hpp"
#include "engine/params.hpp"

namespace zelmor {

enum class ExportFormat { Txt, Csv };

// "Txt" or "Csv", as the page names the format.
const char* export_format_name(ExportFormat format);
// "TXT" or "CSV", as file names end.
const char* export_file_label(ExportFormat format);

// The game's numbers as two digits each, joined by one space.
std::string row_text(NumberMask game);

// Header line and one line per game, every line ending in LF; the TXT header
// counts the given games.
std::string export_text_of(const ParamsDto& params, const Wheel& games, ExportFormat format);

// The same text as the JSON string that answers it (quotes included, each LF
// written \n), made in the same one pass: a wheel's text runs to tens of
// megabytes, and a second copy of it to escape it doubles the wait.
std::string export_text_json(const ParamsDto& params, const Wheel& games, ExportFormat format);

// The first `lines` lines of the wheel's export text, joined by LF, without a
// final LF; the TXT header still counts the whole wheel. Only the lines
// shown are made.
std::string export_preview_of(const ParamsDto& params, const Wheel& wheel, ExportFormat format, std::uint64_t lines);

// The games' row texts joined by CR LF, without a final line end.
std::string rows_text_of(const Wheel& games);

// "V" + v, k, t, m as two digits each + "A." + the file label.
std::string default_export_name(const ParamsDto& params, ExportFormat format);

// The games at the given 1-based positions, in the given order, repetitions
// kept; indices outside the wheel are skipped.
Wheel select_rows(const Wheel& wheel, const std::vector<std::uint64_t>& indices);

// "Message. (os error 5)" becomes "Message (erro 5)"; other texts pass unchanged.
std::string io_error_text(std::string_view text);

}  // namespace zelmor
