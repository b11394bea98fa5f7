#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace yorune::platform {

/// How much a log line matters; `notice` is the system log's default level.
enum class LogLevel { notice, error };

/// One finished log line, its values already rendered into `message`.
struct LogRecord {
  std::string subsystem;
  std::string category;
  LogLevel level = LogLevel::notice;
  std::string message;

  bool operator==(const LogRecord&) const = default;
};

/// Where log lines go.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(const LogRecord& record) = 0;
};

/// The system log (syslog, facility user); it never writes to standard output or error.
LogSink& systemLog();

/// Keeps every line in memory, in the order written.
class MemoryLogSink final : public LogSink {
 public:
  void write(const LogRecord& record) override { records_.push_back(record); }
  const std::vector<LogRecord>& records() const { return records_; }

 private:
  std::vector<LogRecord> records_;
};

/// A value a log message may carry: text, an integer or a Boolean.
template <class T>
concept LogValue =
    std::integral<std::remove_cvref_t<T>> || std::convertible_to<const T&, std::string_view>;

namespace detail {

enum class LogValueKind { string, integer, boolean };

using LogArgument = std::variant<std::string_view, std::int64_t, std::uint64_t, bool>;

template <class T>
consteval LogValueKind logValueKind() {
  using Value = std::remove_cvref_t<T>;
  if constexpr (std::same_as<Value, bool>) {
    return LogValueKind::boolean;
  } else if constexpr (std::integral<Value>) {
    return LogValueKind::integer;
  } else {
    return LogValueKind::string;
  }
}

template <class T>
LogArgument logArgument(const T& value) {
  using Value = std::remove_cvref_t<T>;
  if constexpr (std::same_as<Value, bool>) {
    return value;
  } else if constexpr (std::signed_integral<Value>) {
    return static_cast<std::int64_t>(value);
  } else if constexpr (std::unsigned_integral<Value>) {
    return static_cast<std::uint64_t>(value);
  } else {
    return std::string_view(value);
  }
}

struct LogPlaceholder {
  std::string_view text;
  LogValueKind kind;
};

// Values are always public: the messages carry the program's own values, never the user's.
inline constexpr std::array<LogPlaceholder, 3> logPlaceholders{{
    {"%{public}s", LogValueKind::string},
    {"%{public}d", LogValueKind::integer},
    {"%{bool,public}d", LogValueKind::boolean},
}};

// Not constexpr: reaching it while a format is checked at compile time is the error.
void logFormatDoesNotMatchItsValues();

template <class... Args>
consteval void checkLogFormat(std::string_view format) {
  constexpr std::array<LogValueKind, sizeof...(Args)> expected{logValueKind<Args>()...};
  std::size_t next = 0;
  for (std::size_t index = 0; index < format.size(); ++index) {
    if (format[index] != '%') continue;
    if (format.substr(index).starts_with("%%")) {
      ++index;
      continue;
    }
    bool matched = false;
    for (const auto& placeholder : logPlaceholders) {
      if (!format.substr(index).starts_with(placeholder.text)) continue;
      if (next >= expected.size() || expected[next] != placeholder.kind) {
        logFormatDoesNotMatchItsValues();
      }
      ++next;
      index += placeholder.text.size() - 1;
      matched = true;
      break;
    }
    if (!matched) logFormatDoesNotMatchItsValues();
  }
  if (next != expected.size()) logFormatDoesNotMatchItsValues();
}

/// `format` with each placeholder replaced by the next argument and "%%" by "%"; Booleans read
/// "true" or "false".
std::string renderLogMessage(std::string_view format, std::span<const LogArgument> arguments);

}  // namespace detail

/// A message format checked at compile time against the values passed with it: each value needs
/// its placeholder, "%{public}s" for text, "%{public}d" for an integer, "%{bool,public}d" for a
/// Boolean, and a literal percent sign is "%%".
template <class... Args>
class LogFormat {
 public:
  // Implicit, so that a literal passed to `Logger::log` is checked where it is written.
  template <class Text>
  requires std::convertible_to<const Text&, std::string_view>
  consteval LogFormat(const Text& text) : text_(text) { detail::checkLogFormat<Args...>(text_); }

  constexpr std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

/// Writes lines under one subsystem and category.
class Logger {
 public:
  Logger(std::string subsystem, std::string category, LogSink& sink = systemLog())
      : subsystem_(std::move(subsystem)), category_(std::move(category)), sink_(&sink) {}

  /// Writes at the default level.
  template <LogValue... Args>
  void log(LogFormat<std::type_identity_t<Args>...> format, const Args&... values) const {
    const std::array<detail::LogArgument, sizeof...(Args)> arguments{
        detail::logArgument(values)...};
    write(LogLevel::notice, format.text(), arguments);
  }

  /// Writes at the error level.
  template <LogValue... Args>
  void error(LogFormat<std::type_identity_t<Args>...> format, const Args&... values) const {
    const std::array<detail::LogArgument, sizeof...(Args)> arguments{
        detail::logArgument(values)...};
    write(LogLevel::error, format.text(), arguments);
  }

  const std::string& subsystem() const { return subsystem_; }
  const std::string& category() const { return category_; }

 private:
  void write(LogLevel level, std::string_view format,
             std::span<const detail::LogArgument> arguments) const;

  std::string subsystem_;
  std::string category_;
  LogSink* sink_;
};

}  // namespace yorune::platform
