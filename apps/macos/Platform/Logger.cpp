/*
 * Turns a message format and its values into one finished line and hands it to a sink. The
 * logger's private `write` renders the text through `renderLogMessage` and passes the sink a
 * record on the calling thread, with no lock taken here. A `Logger` keeps only a pointer to its
 * sink, so the sink must outlive it.
 */
#include "Platform/Logger.h"

#include <charconv>

#include <syslog.h>

namespace yorune::platform {

namespace {

class SystemLogSink final : public LogSink {
 public:
  void write(const LogRecord& record) override {
    const int priority = record.level == LogLevel::error ? LOG_ERR : LOG_NOTICE;
    const std::string line = "[" + record.subsystem + ":" + record.category + "] " + record.message;
    // Through "%s", so a percent sign in the line is printed, never read as a format.
    ::syslog(LOG_USER | priority, "%s", line.c_str());
  }
};

template <class Integer>
void appendInteger(std::string& text, Integer value) {
  // The longest 64-bit values take 20 characters, such as "-9223372036854775808", so `to_chars`
  // cannot run out of room. It writes no terminator, hence the end pointer.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
}

}  // namespace

LogSink& systemLog() {
  static SystemLogSink sink;
  return sink;
}

std::string detail::renderLogMessage(std::string_view format,
                                     std::span<const LogArgument> arguments) {
  std::string message;
  message.reserve(format.size());
  std::size_t next = 0;
  for (std::size_t index = 0; index < format.size(); ++index) {
    if (format[index] != '%') {
      message.push_back(format[index]);
      continue;
    }
    if (format.substr(index).starts_with("%%")) {
      message.push_back('%');
      ++index;
      continue;
    }
    const LogPlaceholder* placeholder = nullptr;
    for (const auto& candidate : logPlaceholders) {
      if (format.substr(index).starts_with(candidate.text)) placeholder = &candidate;
    }
    // With no known placeholder here, or no value left, the percent sign stays and the characters
    // after it follow unchanged.
    if (placeholder == nullptr || next >= arguments.size()) {
      message.push_back('%');
      continue;
    }
    std::visit(
        [&message](const auto& value) {
          using Value = std::decay_t<decltype(value)>;
          if constexpr (std::same_as<Value, bool>) {
            message += value ? "true" : "false";
          } else if constexpr (std::same_as<Value, std::string_view>) {
            message += value;
          } else {
            appendInteger(message, value);
          }
        },
        arguments[next]);
    ++next;
    // The loop adds the last step: "%{public}d" has 10 characters, so `index` moves 9 here and 1
    // at the loop's end.
    index += placeholder->text.size() - 1;
  }
  return message;
}

void Logger::write(LogLevel level, std::string_view format,
                   std::span<const detail::LogArgument> arguments) const {
  sink_->write({subsystem_, category_, level, detail::renderLogMessage(format, arguments)});
}

}  // namespace yorune::platform
