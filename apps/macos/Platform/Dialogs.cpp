/*
 * Shows panels and alerts as text on the terminal, or on standard error when there is none, and
 * opens web addresses through a child process. Panel and alert text passes through one console
 * object, which replaces control characters before writing. Ctrl-C can stand in for the cancel
 * button: the signal handler writes a byte to a pipe, a reader thread turns it into a main queue
 * item, and that item calls the handler set at that moment. The panel keeps its state without a
 * lock, so it must be used from the main thread.
 */
#include "Platform/Dialogs.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "YoruneDomain/Support/UTF8.h"

#include "Platform/MainQueue.h"

extern char** environ;

namespace yorune::platform {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Decodes one scalar at `offset`, advancing past it; a maximal ill-formed subpart is one
// U+FFFD.
char32_t nextScalar(std::string_view text, std::size_t& offset) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  if (lead < 0x80) {
    ++offset;
    return lead;
  }
  std::size_t length = 0;
  // The range allowed for the second byte. It is narrowed after some lead bytes: E0 and F0 would
  // otherwise admit overlong forms, ED the surrogates, and F4 values above U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  char32_t scalar = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    scalar = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    scalar = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    scalar = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    ++offset;
    return 0xFFFD;
  }
  std::size_t taken = 1;
  // Each continuation byte adds six bits: E3 81 82 starts as 3, becomes 0xC1, then 0x3042.
  while (taken < length && offset + taken < text.size()) {
    const auto next = static_cast<unsigned char>(text[offset + taken]);
    if (next < (taken == 1 ? low : 0x80) || next > (taken == 1 ? high : 0xBF)) break;
    scalar = (scalar << 6) | (next & 0x3F);
    ++taken;
  }
  // Moves past the accepted bytes only, so in E3 81 41 the first two become one U+FFFD and the 41
  // is decoded next as "A".
  offset += taken;
  return taken == length ? scalar : 0xFFFD;
}

// Columns a terminal gives the text: wide East Asian scalars take two.
double columns(std::string_view text) {
  double count = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const char32_t scalar = nextScalar(text, offset);
    // "あA" counts 3 columns: U+3042 lies between 0x2E80 and 0xA4CF and takes two, the letter one.
    const bool wide =
        (scalar >= 0x1100 && scalar <= 0x115F) || (scalar >= 0x2E80 && scalar <= 0xA4CF) ||
        (scalar >= 0xAC00 && scalar <= 0xD7A3) || (scalar >= 0xF900 && scalar <= 0xFAFF) ||
        (scalar >= 0xFE30 && scalar <= 0xFE4F) || (scalar >= 0xFF00 && scalar <= 0xFF60) ||
        (scalar >= 0xFFE0 && scalar <= 0xFFE6) || (scalar >= 0x1F300 && scalar <= 0x1FAFF) ||
        (scalar >= 0x20000 && scalar <= 0x3FFFD);
    count += wide ? 2 : 1;
  }
  return count;
}

// The terminal, when the program has one: written to and read from. Without one, text goes to
// standard error and no answer can be read.
class Console {
 public:
  static Console& shared() {
    static Console console;
    return console;
  }

  bool hasTerminal() const { return terminal_ >= 0; }

  void write(std::string_view text) {
    const std::string safe = terminalSafe(text);
    const int descriptor = terminal_ >= 0 ? terminal_ : STDERR_FILENO;
    std::string_view rest = safe;
    while (!rest.empty()) {
      // A write may take only part of the text, so the loop goes on with what is left; on an error
      // other than an interruption the rest is dropped.
      const ssize_t count = ::write(descriptor, rest.data(), rest.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) return;
      rest.remove_prefix(static_cast<std::size_t>(count));
    }
  }

  /// One line typed at the terminal, without its line break; none at the end of input.
  std::optional<std::string> readLine() {
    if (terminal_ < 0) return std::nullopt;
    std::string line;
    char c = 0;
    while (true) {
      const ssize_t count = ::read(terminal_, &c, 1);
      // The interrupt action below is installed without SA_RESTART, so Ctrl-C can end this read
      // early with EINTR; the characters typed so far are kept.
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) return line.empty() ? std::nullopt : std::optional(line);
      if (c == '\n') return line;
      line.push_back(c);
      // Bounds the memory one line can use; the caller treats an overlong line like the end of
      // input.
      if (line.size() > 4096) return std::nullopt;
    }
  }

 private:
  // A failed open leaves -1, which is the state the other methods take as having no terminal.
  Console() : terminal_(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
  int terminal_;
};

// An interrupt from the keyboard becomes the panel's cancel, on the main thread, while a
// cancel is offered.
class InterruptCancel {
 public:
  static InterruptCancel& shared() {
    static InterruptCancel instance;
    return instance;
  }

  void set(std::function<void()> handler) {
    {
      // The handler is stored before the signal action is installed, so an interrupt arriving
      // right afterwards already finds it.
      std::lock_guard lock(mutex_);
      handler_ = std::move(handler);
    }
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    // An empty handler restores the default action, with which Ctrl-C ends the program.
    action.sa_handler = handler_ ? &InterruptCancel::onInterrupt : SIG_DFL;
    ::sigaction(SIGINT, &action, nullptr);
  }

 private:
  InterruptCancel() {
    if (::pipe2(pipe_, O_CLOEXEC) != 0) return;
    std::thread([this] {
      char byte = 0;
      while (true) {
        const ssize_t count = ::read(pipe_[0], &byte, 1);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return;
        // The handler is looked up when the item runs, not when the signal came, so a cancel
        // withdrawn in between is not called.
        MainQueue::main().post([this] {
          std::function<void()> handler;
          {
            std::lock_guard lock(mutex_);
            // Copied under the lock but called after it is released, because a handler that calls
            // `set` would otherwise deadlock on the same mutex.
            handler = handler_;
          }
          if (handler) handler();
        });
      }
    }).detach();
  }

  // Locking a mutex or posting to the queue is not allowed in a signal handler, so it leaves that
  // to the reader thread and just wakes it with one byte.
  static void onInterrupt(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(shared().pipe_[1], &byte, 1);
  }

  int pipe_[2] = {-1, -1};
  std::mutex mutex_;
  std::function<void()> handler_;
};

class ConsolePanel final : public ProgressPanel {
 public:
  void setTitle(std::string_view title) override { title_ = title; }
  void setLabel(std::string_view text) override {
    // Setting the same label again prints nothing, so repeated progress updates don't fill the
    // terminal with equal lines.
    if (text == label_) return;
    label_ = text;
    if (visible_) Console::shared().write(label_ + "\n");
  }
  void setIndeterminate(bool) override {}
  void setValue(double) override {}
  void startAnimation() override {}
  void stopAnimation() override {}
  void setCancelButtonHidden(bool hidden) override {
    hidden_ = hidden;
    updateInterrupt();
  }
  void setCancelHandler(std::function<void()> handler) override {
    handler_ = std::move(handler);
    updateInterrupt();
  }
  double intrinsicWidth(std::string_view text) const override { return columns(text); }
  void setMinimumWidth(double) override {}
  bool isVisible() const override { return visible_; }
  void sizeToFitAndCenter() override {}
  void makeKeyAndOrderFront() override {
    if (visible_) return;
    visible_ = true;
    Console::shared().write("[" + title_ + "] " + label_ + "\n");
  }
  void orderOut() override {
    visible_ = false;
    updateInterrupt();
  }

 private:
  void updateInterrupt() {
    // The empty function stands for no cancel: a hidden button or panel gives Ctrl-C its default
    // action back.
    InterruptCancel::shared().set(visible_ && !hidden_ ? handler_ : std::function<void()>());
  }

  std::string title_;
  std::string label_;
  bool hidden_ = true;
  bool visible_ = false;
  std::function<void()> handler_;
};

// The button that commits to nothing, chosen when no answer can be read.
std::size_t safeButton(const Alert& alert) {
  for (std::size_t i = 0; i < alert.buttons.size(); ++i) {
    // Matched by the exact label, the Japanese for "later" or "close", so rewording such a button
    // changes which one is picked.
    if (alert.buttons[i] == "あとで" || alert.buttons[i] == "閉じる") return i;
  }
  return 0;
}

class ConsoleAlerts final : public AlertPresenter {
 public:
  std::size_t runModal(const Alert& alert) override {
    Console& console = Console::shared();
    std::string text = "\n" + alert.messageText + "\n";
    if (!alert.informativeText.empty()) text += alert.informativeText + "\n";
    if (alert.accessoryView) text += "\n" + alert.accessoryView->text + "\n";
    const std::vector<std::string> buttons =
        alert.buttons.empty() ? std::vector<std::string>{"OK"} : alert.buttons;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      text += "  " + std::to_string(i + 1) + ") " + buttons[i] + "\n";
    }
    console.write(text);
    // With one button there is nothing to choose, so this returns at once without waiting for a
    // key.
    if (buttons.size() == 1) return 0;
    while (console.hasTerminal()) {
      console.write("[1-" + std::to_string(buttons.size()) + ", Enter = 1] ");
      const auto line = console.readLine();
      if (!line) break;
      if (line->empty()) return 0;
      // Accepts a single digit within range: with three buttons "2" returns index 1, while "4" or
      // "12" asks again.
      if (line->size() == 1 && (*line)[0] >= '1' &&
          static_cast<std::size_t>((*line)[0] - '0') <= buttons.size()) {
        return static_cast<std::size_t>((*line)[0] - '1');
      }
    }
    // Reached without a terminal, at the end of input or after an overlong line; the choice is
    // printed so that the user sees which answer was taken.
    const std::size_t chosen = safeButton(alert);
    console.write("-> " + buttons[chosen] + "\n");
    return chosen;
  }
};

class SystemWorkspace final : public Workspace {
 public:
  bool open(std::string_view url) override {
    if (!url.starts_with("https://")) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Keeps the opener, and a browser it starts, from inheriting files this program has open;
    // standard output and error stay shared.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::string program = "/usr/bin/xdg-open";
    std::string argument(url);
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number directly rather than through errno, with 0 for success.
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    // The browser outlives the opener; only its exit status is collected.
    std::thread([pid] {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
    return true;
  }
};

}  // namespace

// Estimates the height from the size alone: 11 points give 13.75.
double Font::boundingRectHeight(double pointSize) { return pointSize * 1.25; }

std::string terminalSafe(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    const char32_t scalar = nextScalar(text, offset);
    const bool control = (scalar < 0x20 && scalar != '\n' && scalar != '\t') || scalar == 0x7F ||
                         (scalar >= 0x80 && scalar <= 0x9F);
    // The decoder returns U+FFFD for ill-formed bytes too, so one branch handles both cases. An
    // escape sequence such as ESC "[31m" comes out as U+FFFD followed by the plain text "[31m".
    if (control || scalar == 0xFFFD) {
      safe += kReplacement;
    } else {
      utf8::append(safe, scalar);
    }
  }
  return safe;
}

Workspace& systemWorkspace() {
  static SystemWorkspace workspace;
  return workspace;
}

ProgressPanel& consolePanel() {
  static ConsolePanel panel;
  return panel;
}

AlertPresenter& consoleAlerts() {
  static ConsoleAlerts alerts;
  return alerts;
}

}  // namespace yorune::platform
