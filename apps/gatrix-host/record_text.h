// The text of the host's output records: one record per line, fields separated by one tab, so a
// field must never hold a tab, a line break or anything else a terminal acts on. Every command
// writes its fields through this one escaping.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// `text` as a field: tab, line feed, carriage return and backslash as \t \n \r \\; every other
// control character (U+0000-U+001F, U+007F) as \u00XX; a lone surrogate as \uXXXX; the rest as
// UTF-8.
std::string EscapeField(std::u16string_view text);
// The same for UTF-8 text; each ill-formed sequence is written as U+FFFD.
std::string EscapeField(std::string_view text);

// The fields, escaped, joined by tabs and ended by a line feed.
std::string RecordLine(const std::vector<std::string_view>& fields);

// A field in double quotes, for naming a user's text inside a message.
std::string QuotedField(std::string_view text);
