#pragma once

// Stand-ins for what the updater shows and runs: a recording panel, scripted alerts, a
// workspace that records what it would open, and stand-in tools in a folder whose path holds a
// space and a quote.

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "Platform/Dialogs.h"
#include "TestFolders.h"
#include "YoruneUpdater/PackageVerifier.h"

namespace yorune::updater::testing {

class RecordingPanel final : public platform::ProgressPanel {
 public:
  void setTitle(std::string_view title) override { this->title = title; }
  void setLabel(std::string_view text) override {
    label = text;
    labels.emplace_back(text);
  }
  void setIndeterminate(bool value) override { indeterminate = value; }
  void setValue(double value) override { this->value = value; }
  void startAnimation() override {
    animating = true;
    ++animationStarts;
  }
  void stopAnimation() override { animating = false; }
  void setCancelButtonHidden(bool hidden) override {
    cancelHidden = hidden;
    if (!hidden && onCancelOffered) onCancelOffered(label);
  }
  void setCancelHandler(std::function<void()> handler) override {
    cancelHandler = std::move(handler);
  }
  double intrinsicWidth(std::string_view text) const override {
    return static_cast<double>(text.size());
  }
  void setMinimumWidth(double width) override { minimumWidth = width; }
  bool isVisible() const override { return visible; }
  void sizeToFitAndCenter() override { ++placements; }
  void makeKeyAndOrderFront() override { visible = true; }
  void orderOut() override { visible = false; }

  /// Presses the cancel button (or Escape).
  void pressCancel() {
    if (cancelHandler) cancelHandler();
  }

  std::string title;
  std::string label;
  std::vector<std::string> labels;
  bool indeterminate = false;
  double value = 0;
  bool animating = false;
  int animationStarts = 0;
  bool cancelHidden = false;
  std::function<void()> cancelHandler;
  /// Called with the label each time the cancel button is shown.
  std::function<void(const std::string&)> onCancelOffered;
  double minimumWidth = 0;
  bool visible = false;
  int placements = 0;
};

/// Answers each alert with the next scripted button (the default when the script has run out)
/// and keeps every alert shown.
class ScriptedAlerts final : public platform::AlertPresenter {
 public:
  std::size_t runModal(const platform::Alert& alert) override {
    alerts.push_back(alert);
    if (onAlert) onAlert(alert);
    if (answers.empty()) return 0;
    const std::size_t answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::deque<std::size_t> answers;
  std::vector<platform::Alert> alerts;
  std::function<void(const platform::Alert&)> onAlert;
};

class RecordingWorkspace final : public platform::Workspace {
 public:
  bool open(std::string_view url) override {
    opened.emplace_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

class FixedSignature final : public CodeSignature {
 public:
  explicit FixedSignature(std::optional<std::string> team) : team_(std::move(team)) {}
  std::optional<std::string> teamIdentifier() const override { return team_; }

 private:
  std::optional<std::string> team_;
};

/// A folder of stand-in tools; its path holds a space and a "'".
class StandInTools {
 public:
  StandInTools() : folder_(folder.path() / "tool's folder") {
    std::filesystem::create_directories(folder_);
  }

  /// A 0755 shell script named `name` with `body` after its "#!/bin/sh" line.
  std::filesystem::path script(const std::string& name, const std::string& body) {
    const auto path = folder_ / name;
    platform::testing::writeFile(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
  }

  /// A file in the folder where scripts may leave traces.
  std::filesystem::path trace(const std::string& name) const { return folder_ / name; }

  const std::filesystem::path& path() const { return folder_; }

  platform::testing::TemporaryFolder folder;

 private:
  std::filesystem::path folder_;
};

/// An assessment that accepts the package as notarised, from `team`.
inline std::string acceptingSpctl(const std::string& team) {
  return "echo \"$5: accepted\" >&2\necho 'source=Notarized Developer ID' >&2\n"
         "echo 'origin=Developer ID Installer: Yorune Maker (" +
         team + ")' >&2\nexit 0";
}

}  // namespace yorune::updater::testing
