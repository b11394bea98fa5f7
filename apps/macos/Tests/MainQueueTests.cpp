/*
 * Exercises the main queue and what is built on it: waiting for a result while the queue keeps
 * running, a locked value, and the application loop. The test thread plays the main thread and
 * runs the queue, while other threads post items or deliver results. Waits have no time limit of
 * their own, so a lost wake-up shows as a hang rather than a failed check.
 */
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Application.h"
#include "Platform/Await.h"
#include "Platform/Locked.h"
#include "Platform/MainQueue.h"

namespace yorune::platform {
namespace {

using Clock = std::chrono::steady_clock;

TEST(MainQueueTests, ItemsFromEachThreadRunInTheOrderPosted) {
  MainQueue queue;
  constexpr int kThreads = 4;
  constexpr int kItems = 500;
  std::vector<std::pair<int, int>> seen;
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([&queue, &seen, thread] {
      for (int item = 0; item < kItems; ++item) {
        // The vector needs no lock: the posting threads touch only the queue, and the items run on
        // the thread inside runUntil.
        queue.post([&seen, thread, item] { seen.emplace_back(thread, item); });
      }
    });
  }
  queue.runUntil([&] { return seen.size() == kThreads * kItems; });
  for (auto& thread : threads) thread.join();
  std::vector<int> next(kThreads, 0);
  // Each thread has its own counter. Items of different threads may interleave freely, but those
  // of one thread must arrive as 0, 1, 2 and so on.
  for (const auto& [thread, item] : seen) EXPECT_EQ(item, next[thread]++);
  EXPECT_TRUE(MainQueue::isMainThread());
  bool elsewhere = true;
  std::thread([&elsewhere] { elsewhere = MainQueue::isMainThread(); }).join();
  EXPECT_FALSE(elsewhere);
}

TEST(MainQueueTests, DelayedItemsRunInDeadlineOrderAndNeverEarly) {
  MainQueue queue;
  const auto start = Clock::now();
  std::vector<std::pair<double, Clock::time_point>> ran;
  // The delays are posted out of order, so running them in posting order would fail the comparison
  // below.
  for (const double delay : {0.06, 0.0, 0.03, 0.01}) {
    queue.postAfter(delay, [&ran, delay] { ran.emplace_back(delay, Clock::now()); });
  }
  // Marked -1 and posted last, yet expected first: an item without a delay runs even before one
  // with a delay of zero.
  queue.post([&ran] { ran.emplace_back(-1.0, Clock::now()); });
  queue.runUntil([&] { return ran.size() == 5; });
  const std::vector<double> order{-1.0, 0.0, 0.01, 0.03, 0.06};
  for (std::size_t i = 0; i < ran.size(); ++i) {
    EXPECT_EQ(ran[i].first, order[i]);
    if (ran[i].first > 0) {
      // Only the lower bound is checked, because a busy machine may run an item late.
      EXPECT_GE(ran[i].second - start, std::chrono::duration<double>(ran[i].first));
    }
  }
}

TEST(MainQueueTests, StopFromAnotherThreadEndsRunAndAStopBeforeRunIsKept) {
  MainQueue queue;
  // The stop comes from a thread started by a queue item, so run() is already under way when it is
  // called.
  std::thread stopper(
      [&queue] { queue.post([&queue] { std::thread([&queue] { queue.stop(); }).detach(); }); });
  queue.run();
  stopper.join();
  // This stop comes before run(), which must remember it and return. If it were forgotten, the
  // test would hang here.
  queue.stop();
  queue.run();
  SUCCEED();
}

TEST(AwaitTests, TimersAndPostsRunWhileWaiting) {
  MainQueue queue;
  int posted = 0;
  bool timerRan = false;
  const int value = await<int>(
      [&](Completion<int> completion) {
        // The starting function returns at once. The post and the timer can then run only if the
        // wait itself drives the queue, and the timer's thread supplies the 7.
        queue.post([&posted] { ++posted; });
        queue.postAfter(0.02, [&timerRan, completion] {
          timerRan = true;
          std::thread([completion] { completion.resume(7); }).detach();
        });
      },
      queue);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(posted, 1);
  EXPECT_TRUE(timerRan);
}

TEST(AwaitTests, OnlyTheFirstResultCounts) {
  MainQueue queue;
  std::vector<bool> accepted;
  const int value = await<int>(
      [&](Completion<int> completion) {
        // The thread is joined before the starting function returns, so all three attempts are
        // over before the wait begins. The return values show that only the first was taken.
        std::thread([completion, &accepted] {
          accepted.push_back(completion.resume(1));
          accepted.push_back(completion.resume(2));
          accepted.push_back(completion.fail(std::runtime_error("late")));
        }).join();
      },
      queue);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(accepted, (std::vector<bool>{true, false, false}));
  // A failure is thrown again in the waiting caller, with its type kept.
  EXPECT_THROW(
      await<void>([](Completion<void> completion) { completion.fail(std::logic_error("x")); },
                  queue),
      std::logic_error);
}

TEST(AwaitTests, EverythingPostedBeforeTheResultRunsBeforeTheWaitEnds) {
  MainQueue queue;
  int reports = 0;
  awaitBackground(
      [&queue, &reports] {
        // The result follows the last post, so a wait that ended as soon as the result arrived
        // could leave some of the 1000 items unrun.
        for (int i = 0; i < 1000; ++i) queue.post([&reports] { ++reports; });
      },
      queue);
  EXPECT_EQ(reports, 1000);
}

TEST(AwaitTests, NestedWaitsEndLastInFirstOut) {
  MainQueue queue;
  std::vector<int> ended;
  await<void>(
      [&](Completion<void> outer) {
        queue.post([&, outer] {
          // The outer result arrives first, but the inner wait still ends before it.
          outer.resume();
          // This wait runs inside an item of the outer one, so it sits above it on the same stack.
          // The outer wait can return only after this one has ended and recorded 1, about 10 ms
          // later.
          await<void>(
              [&](Completion<void> inner) { queue.postAfter(0.01, [inner] { inner.resume(); }); },
              queue);
          ended.push_back(1);
        });
      },
      queue);
  ended.push_back(2);
  EXPECT_EQ(ended, (std::vector<int>{1, 2}));
}

TEST(AwaitTests, BackgroundWorkRunsOffTheMainThread) {
  MainQueue queue;
  int mainItems = 0;
  const bool onMain = awaitBackground(
      [&queue, &mainItems] {
        queue.post([&mainItems] { ++mainItems; });
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return MainQueue::isMainThread();
      },
      queue);
  EXPECT_FALSE(onMain);
  EXPECT_EQ(mainItems, 1);
  // An exception on the worker thread reaches the waiting caller instead of ending the process.
  EXPECT_THROW(awaitBackground([]() -> int { throw std::out_of_range("x"); }, queue),
               std::out_of_range);
}

TEST(LockedTests, WithLockSerialisesUpdates) {
  Locked<int> counter(0);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&counter] {
      // Four threads add 1000 each. An unguarded increment could lose updates and end below 4000.
      for (int j = 0; j < 1000; ++j) counter.withLock([](int& value) { ++value; });
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter.withLock([](int& value) { return value; }), 4000);
}

TEST(ApplicationTests, LaunchesOnceAndTerminatesItsLoop) {
  struct Delegate : ApplicationDelegate {
    Application* application = nullptr;
    int launches = 0;
    void applicationDidFinishLaunching() override {
      ++launches;
      // Ends the loop from within the launch callback, so termination must work even that early.
      application->terminate();
    }
  };
  MainQueue queue;
  Application application(queue);
  Delegate delegate;
  delegate.application = &application;
  application.setDelegate(&delegate);
  application.setActivationPolicy(Application::ActivationPolicy::accessory);
  application.run();
  // The second run needs its own way out, because the launch callback is not expected to fire
  // again.
  queue.post([&application] { application.terminate(); });
  application.run();
  EXPECT_EQ(delegate.launches, 1);
  EXPECT_EQ(application.activationPolicy(), Application::ActivationPolicy::accessory);
}

}  // namespace
}  // namespace yorune::platform
