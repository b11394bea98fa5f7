/*
 * Pins how input modes are remembered per application, up to a fixed capacity, next to one last
 * mode that belongs to no application. record() writes both, mode() reads without changing
 * anything, and enter() picks the mode for an application that gains the focus and notes that
 * focus. Each test starts from its own memory. Within a test the order of the calls matters, since
 * later expectations rest on the state that earlier calls left.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Input/AppModeMemory.h"
#include "YoruneDomain/Settings/DefaultSettings.h"

namespace yorune {
namespace {

TEST(AppModeMemoryTests, CapacityIsAtLeastOne) {
  EXPECT_EQ(AppModeMemory(0).capacity(), 1);
  EXPECT_EQ(AppModeMemory(-5).capacity(), 1);
  EXPECT_EQ(AppModeMemory(DefaultSettings::maximumRememberedApplications).capacity(), 256);

  // A capacity of 0 acts as 1, so the second application pushes out the first.
  AppModeMemory memory(0);
  memory.record(InputMode::direct, "com.example.first");
  memory.record(InputMode::japanese, "com.example.second");
  EXPECT_EQ(memory.mode("com.example.first"), std::nullopt);
  EXPECT_EQ(memory.mode("com.example.second"), InputMode::japanese);
}

TEST(AppModeMemoryTests, ForgetsTheLeastRecentlyRecorded) {
  AppModeMemory memory(2);
  memory.record(InputMode::direct, "a");
  memory.record(InputMode::direct, "b");
  memory.record(InputMode::japanese, "a");  // "a" is now the most recent
  // The third application exceeds the capacity of two. "b" has to go although "a" was first
  // recorded before it, because the age of an entry counts from its latest record().
  memory.record(InputMode::direct, "c");
  EXPECT_EQ(memory.mode("a"), InputMode::japanese);
  EXPECT_EQ(memory.mode("b"), std::nullopt);
  EXPECT_EQ(memory.mode("c"), InputMode::direct);

  // Recording the most recent application again only changes its mode.
  memory.record(InputMode::direct, "c");
  memory.record(InputMode::japanese, "c");
  EXPECT_EQ(memory.mode("a"), InputMode::japanese);
  EXPECT_EQ(memory.mode("c"), InputMode::japanese);
}

TEST(AppModeMemoryTests, IdentifiersCompareLowercased) {
  AppModeMemory memory(4);
  memory.record(InputMode::direct, "Com.Example.Editor");
  EXPECT_EQ(memory.mode("com.example.editor"), InputMode::direct);
  EXPECT_EQ(memory.mode("COM.EXAMPLE.EDITOR"), InputMode::direct);
  // Another casing overwrites the same entry rather than adding a second one, so the first
  // spelling reads back the new mode.
  memory.record(InputMode::japanese, "com.example.EDITOR");
  EXPECT_EQ(memory.mode("Com.Example.Editor"), InputMode::japanese);
}

TEST(AppModeMemoryTests, RecordingWithoutAnApplicationChangesOnlyTheLastMode) {
  AppModeMemory memory(4);
  EXPECT_EQ(memory.lastMode(), std::nullopt);
  memory.record(InputMode::direct, "app");
  memory.record(InputMode::japanese, std::nullopt);
  EXPECT_EQ(memory.lastMode(), InputMode::japanese);
  EXPECT_EQ(memory.mode("app"), InputMode::direct);
  // An empty identifier acts like a missing one: it moves the last mode but leaves no entry under
  // "".
  memory.record(InputMode::direct, "");
  EXPECT_EQ(memory.lastMode(), InputMode::direct);
  EXPECT_EQ(memory.mode(""), std::nullopt);
}

TEST(AppModeMemoryTests, EnterGivesNoneWhenTheSameApplicationRegainsFocus) {
  AppModeMemory memory(4);
  EXPECT_EQ(memory.enter("Term", AppProfile::imeOff), InputMode::direct);
  // Lowercased, "term" is the application already in focus, so there is no mode to switch to. The
  // mode() calls below pay no heed to the focus and answer direct both times.
  EXPECT_EQ(memory.enter("term", AppProfile::imeOff), std::nullopt);
  EXPECT_EQ(memory.mode("Term", AppProfile::imeOff), InputMode::direct);
  EXPECT_EQ(memory.mode("Term", AppProfile::imeOff), InputMode::direct);
  EXPECT_EQ(memory.enter("editor", AppProfile::imeOn), InputMode::japanese);
  // The editor held the focus in between, so Term counts as newly entered again.
  EXPECT_EQ(memory.enter("Term", AppProfile::imeOff), InputMode::direct);
  // Without an application the test never matches, and the focus is forgotten.
  EXPECT_EQ(memory.enter(std::nullopt, AppProfile::imeOn), InputMode::japanese);
  EXPECT_EQ(memory.enter(std::nullopt, AppProfile::imeOn), InputMode::japanese);
  EXPECT_EQ(memory.enter("Term", AppProfile::imeOff), InputMode::direct);
}

TEST(AppModeMemoryTests, EnterChoosesByProfile) {
  AppModeMemory memory(4);
  memory.record(InputMode::direct, "remembered");
  struct Case {
    // nullptr stands for having no application.
    const char* application;
    AppProfile profile;
    std::optional<InputMode> expected;
  };
  // In these rows remembersMode reads the stored mode, imeOff and imeOn give a fixed one, and the
  // other four profiles give none. imeOn answers japanese although direct is stored for
  // "remembered".
  const Case cases[] = {
      {"remembered", AppProfile::remembersMode, InputMode::direct},
      {"unknown", AppProfile::remembersMode, std::nullopt},
      {nullptr, AppProfile::remembersMode, std::nullopt},
      {"remembered", AppProfile::standard, std::nullopt},
      {"remembered", AppProfile::programming, std::nullopt},
      {"remembered", AppProfile::terminal, std::nullopt},
      {"remembered", AppProfile::direct, std::nullopt},
      {"remembered", AppProfile::imeOff, InputMode::direct},
      {"remembered", AppProfile::imeOn, InputMode::japanese},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.application ? c.application : "(none)");
    const std::optional<std::string_view> application =
        c.application ? std::optional<std::string_view>(c.application) : std::nullopt;
    EXPECT_EQ(memory.mode(application, c.profile), c.expected);
    // enter() notes the focus, so each row runs on a copy. On a shared memory a later row for
    // "remembered" could count as regained focus and give nullopt.
    AppModeMemory fresh = memory;
    EXPECT_EQ(fresh.enter(application, c.profile), c.expected);
  }
}

TEST(AppModeMemoryTests, ModeOfEnteringChangesNothing) {
  AppModeMemory memory(4);
  const AppModeMemory before = memory;
  (void)memory.mode("app", AppProfile::imeOff);
  EXPECT_EQ(memory, before);
  (void)memory.enter("app", AppProfile::imeOff);
  // Entering is enough to make the memory differ, without any record(), so equality covers what
  // enter() notes.
  EXPECT_NE(memory, before);
}

}  // namespace
}  // namespace yorune
