//! @file Logger.h
//! The library's log: where progress text, warnings and notes go.
#ifndef VELKORA_PLATFORM_APP_LOGGER_H
#define VELKORA_PLATFORM_APP_LOGGER_H

#include <functional>
#include <string>

namespace Velkora
{

//! The kinds of log text. Progress is what a caller asks for with a
//! `loglevel` argument (the steady solver's tables and lines, an
//! equilibrium's summary): pieces that carry their own line breaks, written
//! as given. Warnings and notes are messages of one line each, which the
//! library writes on its own; the log level decides which of them pass.
enum LogKind : int
{
    LogProgress = 0,
    LogWarning = 1,
    LogNote = 2
};

//! Receives each piece of progress text as given, and each warning or note
//! as its message (one line, without a line break), with its kind.
using LogSink = std::function<void(int kind, const std::string& text)>;

//! Appends progress text `text` to the log exactly as given.
void writelog_direct(const std::string& text);

//! Writes a warning or a note, `message` being one line without its line
//! break, if the log level lets it pass. On standard output (or to a writer
//! of app_setLogWriter) it is the complete line "Warning: message" or
//! "Note: message", begun on a line of its own.
void logWarning(const std::string& message);
void logNote(const std::string& message);

//! Which messages pass: 0 none (progress text only), 1 warnings (the
//! default), 2 warnings and notes. Throws VelkoraError for another value.
void setLogLevel(int level);
int logLevel();

//! The line that standard output shows for a message of `kind`.
std::string logLine(int kind, const std::string& message);

//! Sends all further log text to `sink`; an empty sink restores standard
//! output. Returns the sink that was installed before (empty for standard
//! output), so a caller can put it back.
LogSink setLogSink(LogSink sink);

//! Reports that `method` is deprecated, with `notice` telling what to use
//! instead, as a warning. Reported on every call.
void _warn_deprecated(const std::string& method, const std::string& notice);

} // namespace Velkora

#endif
