/*
 * Checks how an advertiser keeps its registry of listeners and how it calls them: on their own
 * queue, on the global queue, or directly on the advertising thread. Listeners write their calls,
 * with value and thread, into a recorder owned by the fixture, and the tests compare that record
 * with what was advertised. Rules that hold for every form of advertising run in one parameterised
 * suite, where a helper picks the form. Queued calls arrive later, so tests wait for the expected
 * count, or empty both queues before they claim that nothing more came. Gates hold a worker or a
 * callback still where the order of events matters.
 */
#include "foundation/advertiser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "queue_drain.h"
#include "recording_listener.h"
#include "task_gate.h"
#include "wait_until.h"

namespace {

using KVR::test::drainGlobalQueue;
using KVR::test::RecordingListener;
using KVR::test::TaskGate;
using KVR::test::waitUntil;
using namespace std::chrono_literals;

class TestListener {
 public:
  virtual ~TestListener() = default;
  virtual void onTestEvent(int value) = 0;
};

using Advertiser = __KVRAdvertiser<TestListener>;

// One call as it arrived. The thread is the one that ran the callback, which is how the tests tell
// a queue from a direct call.
struct Delivery {
  std::string listener;
  int value;
  std::thread::id thread;
};

using Deliveries = RecordingListener<Delivery>;

// Writes into a recorder owned by the test, so that calls can be checked after the listener died.
class NamedListener : public TestListener {
 public:
  // Keeps a reference to the recorder, which must therefore outlive the listener and any task that
  // may still call it.
  NamedListener(Deliveries& sink, std::string name) : _sink(sink), _name(std::move(name)) {}
  // Runs on whichever thread delivers. The name is copied into the record, so the record stays
  // readable after the listener is gone.
  void onTestEvent(int value) override { _sink.record({_name, value, std::this_thread::get_id()}); }

 private:
  Deliveries& _sink;
  std::string _name;
};

// The std::function type picks the overload: this one takes a raw pointer, sharedEvent below a
// shared one.
std::function<void(TestListener*)> rawEvent(int value) {
  return [value](TestListener* listener) { listener->onTestEvent(value); };
}

std::function<void(std::shared_ptr<TestListener>)> sharedEvent(int value) {
  return [value](std::shared_ptr<TestListener> listener) { listener->onTestEvent(value); };
}

// dispatchSync waits for the task, so the id can live on the stack. On a queue with one worker the
// task also runs behind everything posted before, which makes this call a fence as well.
std::thread::id threadOf(__KVRDispatchQueue& queue) {
  std::thread::id id;
  queue.dispatchSync([&id] { id = std::this_thread::get_id(); });
  return id;
}

// There is no synchronous call for the global queue here, so the thread id comes back through
// shared state. The task owns its share of that state and can still write to it if the wait below
// has timed out.
std::thread::id globalQueueThread() {
  auto id = std::make_shared<std::thread::id>();
  auto known = std::make_shared<std::atomic<bool>>(false);
  KVR::dispatchOnGlobalQueue([id, known] {
    *id = std::this_thread::get_id();
    // Stored after the id, so a reader that sees true also sees the id.
    known->store(true);
  });
  waitUntil([&] { return known->load(); });
  return *id;
}

// The three ways of advertising to every listener, for tests that hold for all of them.
enum class Form { Raw, Shared, Direct };

// Raw and Shared go through the same method name and differ in the event's argument type; Direct
// makes its calls before it returns.
void advertise(Advertiser& advertiser, Form form, int value) {
  switch (form) {
    case Form::Raw:
      advertiser.advertiseToAllListeners(rawEvent(value));
      break;
    case Form::Shared:
      advertiser.advertiseToAllListeners(sharedEvent(value));
      break;
    case Form::Direct:
      advertiser.advertiseToAllListenersDirectly(sharedEvent(value));
      break;
  }
}

// Gives the parameterised tests readable suffixes; googletest accepts letters, digits and
// underscores there.
std::string formName(const testing::TestParamInfo<Form>& info) {
  switch (info.param) {
    case Form::Raw:
      return "Raw";
    case Form::Shared:
      return "Shared";
    case Form::Direct:
      return "Direct";
  }
  return "Unknown";
}

// Owns the recorder, one serial queue and the advertiser that the tests share. Members end in
// reverse order, so the order of their declarations matters.
class AdvertiserTest : public testing::Test {
 protected:
  // The caller gets the reference that keeps the listener alive. Passed straight to addListener as
  // a temporary, the listener dies at the end of that statement and leaves a dead entry behind,
  // which several tests use on purpose.
  std::shared_ptr<NamedListener> listener(const std::string& name) {
    return std::make_shared<NamedListener>(_deliveries, name);
  }

  Deliveries _deliveries;
  // Declared after the recorder: queues end (and stop calling listeners) before it goes.
  std::shared_ptr<__KVRDispatchQueue> _queue = std::make_shared<__KVRSerialDispatchQueue>("ListenerQueue");
  Advertiser _advertiser;
};

// ---- registry ----

TEST_F(AdvertiserTest, AddAndRemoveReportWhetherTheRegistryChangedAndTheCount) {
  auto a = listener("a");
  auto b = listener("b");
  auto never = listener("never added");
  using Result = Advertiser::Result;
  // A result holds whether the registry changed and how many entries it has afterwards.
  EXPECT_EQ(_advertiser.addListener(a, _queue), Result(true, 1));
  // Adding again with another queue, here none, still counts as no change.
  EXPECT_EQ(_advertiser.addListener(a, nullptr), Result(false, 1));
  EXPECT_EQ(_advertiser.addListener(b, nullptr), Result(true, 2));
  EXPECT_EQ(_advertiser.removeListener(never), Result(false, 2));
  EXPECT_EQ(_advertiser.removeListener(a), Result(true, 1));
  EXPECT_EQ(_advertiser.removeListener(a), Result(false, 1));
}

TEST_F(AdvertiserTest, SecondAddKeepsTheQueueOfTheFirst) {
  auto a = listener("a");
  auto other = std::make_shared<__KVRSerialDispatchQueue>("OtherQueue");
  _advertiser.addListener(a, _queue);
  _advertiser.addListener(a, other);
  _advertiser.advertiseToAllListeners(sharedEvent(1));
  ASSERT_TRUE(_deliveries.waitForEvents(1));
  // The thread of the first queue proves that the second add did not replace it with OtherQueue.
  EXPECT_EQ(_deliveries.events()[0].thread, threadOf(*_queue));
}

TEST_F(AdvertiserTest, DeadListenerStillCountsUntilRemoved) {
  auto a = listener("a");
  _advertiser.addListener(a, _queue);
  a.reset();
  // The dead entry of a and the new one of b make 2; adding does not clear out dead entries at
  // other addresses.
  EXPECT_EQ(_advertiser.addListener(listener("b"), _queue).second, 2u);
}

TEST_F(AdvertiserTest, EntryOfADeadListenerIsTakenOverByTheListenerNowAtItsAddress) {
  // Both listeners live in one buffer, so the second has the address (the key) of the first.
  alignas(NamedListener) unsigned char storage[sizeof(NamedListener)];
  // The storage is on the stack, so the deleter runs the destructor and must not free memory.
  auto destroyOnly = [](NamedListener* listener) { listener->~NamedListener(); };
  std::shared_ptr<NamedListener> first(new (storage) NamedListener(_deliveries, "first"), destroyOnly);
  _advertiser.addListener(first, nullptr);
  first.reset();
  std::shared_ptr<NamedListener> second(new (storage) NamedListener(_deliveries, "second"), destroyOnly);

  // The address is already registered, yet the add reports a change, as the old entry's listener
  // is dead. The count stays 1 because the entry is reused, now with the queue given here instead
  // of none.
  EXPECT_EQ(_advertiser.addListener(second, _queue), Advertiser::Result(true, 1));
  // The entry now belongs to a live listener, so this add is refused and the queue stays.
  EXPECT_EQ(_advertiser.addListener(second, nullptr), Advertiser::Result(false, 1));
  _advertiser.advertiseToAllListeners(sharedEvent(7));
  ASSERT_TRUE(_deliveries.waitForEvents(1));
  std::thread::id queueThread = threadOf(*_queue);  // also: the delivery task has let go of the listener
  EXPECT_EQ(_deliveries.events()[0].listener, "second");
  EXPECT_EQ(_deliveries.events()[0].thread, queueThread);
  second.reset();
}

// ---- delivery, in every form ----

class AdvertiserDelivery : public AdvertiserTest, public testing::WithParamInterface<Form> {};

TEST_P(AdvertiserDelivery, ReachesAListenerOnTheQueueItRegisteredWith) {
  _advertiser.addListener(listener("a"), nullptr);  // dies at once: skipped, nothing fails
  auto b = listener("b");
  _advertiser.addListener(b, _queue);
  advertise(_advertiser, GetParam(), 5);
  ASSERT_TRUE(_deliveries.waitForEvents(1));
  // Emptying both queues lets a wrong second call, on either of them, show up before the events
  // are counted.
  ASSERT_TRUE(_queue->dispatchSync([] {}));
  ASSERT_TRUE(drainGlobalQueue());
  auto events = _deliveries.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].listener, "b");
  EXPECT_EQ(events[0].value, 5);
  EXPECT_EQ(events[0].thread, threadOf(*_queue));
}

TEST_P(AdvertiserDelivery, ListenerWithoutALiveQueueIsCalledOnTheGlobalQueueOrDirectly) {
  auto withoutQueue = listener("without queue");
  auto queueGone = listener("queue gone");
  auto doomed = std::make_shared<__KVRSerialDispatchQueue>("DoomedQueue");
  _advertiser.addListener(withoutQueue, nullptr);
  _advertiser.addListener(queueGone, doomed);
  // The advertiser must not keep the queue alive: a listener whose queue has gone is treated like
  // one registered without a queue.
  doomed.reset();
  advertise(_advertiser, GetParam(), 3);
  // Queued forms fall back to the global queue's thread, the direct form to the thread that
  // advertises.
  std::thread::id expected = GetParam() == Form::Direct ? std::this_thread::get_id() : globalQueueThread();
  if (GetParam() == Form::Direct) {
    EXPECT_EQ(_deliveries.eventCount(), 2u) << "direct calls are made before the pass returns";
  }
  ASSERT_TRUE(_deliveries.waitForEvents(2));
  for (const Delivery& delivery : _deliveries.events())
    EXPECT_EQ(delivery.thread, expected) << delivery.listener;
}

TEST_P(AdvertiserDelivery, NullListenerCanBeAddedAndIsNeverCalled) {
  // Null is a key like any other: the first add makes an entry, the second finds it. It is skipped
  // on delivery, so the count below is 1, from a alone.
  EXPECT_EQ(_advertiser.addListener(nullptr, _queue), Advertiser::Result(true, 1));
  EXPECT_EQ(_advertiser.addListener(nullptr, nullptr), Advertiser::Result(false, 1));
  auto a = listener("a");
  _advertiser.addListener(a, nullptr);
  advertise(_advertiser, GetParam(), 1);
  ASSERT_TRUE(_queue->dispatchSync([] {}));
  ASSERT_TRUE(drainGlobalQueue());
  EXPECT_EQ(_deliveries.eventCount(), 1u);
}

TEST_P(AdvertiserDelivery, ListenerRemovedBeforeThePassIsNotCalled) {
  auto a = listener("a");
  _advertiser.addListener(a, nullptr);
  // Keeps the registry from being empty, so the pass still has an entry to go through after a is
  // removed.
  _advertiser.addListener(listener("b"), _queue);  // dead, stays registered
  _advertiser.removeListener(a);
  advertise(_advertiser, GetParam(), 1);
  ASSERT_TRUE(_queue->dispatchSync([] {}));
  ASSERT_TRUE(drainGlobalQueue());
  EXPECT_EQ(_deliveries.eventCount(), 0u);
}

TEST_P(AdvertiserDelivery, RemovesTheEntriesOfDeadListenersItFinds) {
  _advertiser.addListener(listener("dead, queue alive"), _queue);
  _advertiser.addListener(listener("dead, no queue"), nullptr);
  auto live = listener("live");
  _advertiser.addListener(live, nullptr);
  advertise(_advertiser, GetParam(), 1);
  // Three entries were registered and the pass drops the two dead ones, so the new one makes 2;
  // without that clean-up it would be 4. This holds as soon as advertise returns, before queued
  // calls have run.
  EXPECT_EQ(_advertiser.addListener(listener("next"), nullptr), Advertiser::Result(true, 2))
      << "only the live listener and the new one are left";
  ASSERT_TRUE(_deliveries.waitForEvents(1));
  EXPECT_EQ(_deliveries.events()[0].listener, "live");
}

INSTANTIATE_TEST_SUITE_P(Forms, AdvertiserDelivery, testing::Values(Form::Raw, Form::Shared, Form::Direct),
                         formName);

// ---- queued delivery ----

TEST_F(AdvertiserTest, ListenerThatDiesBeforeItsTaskRunsIsNotCalled) {
  auto a = listener("a");
  _advertiser.addListener(a, _queue);
  TaskGate gate;
  // Blocks the only worker, so both deliveries are still waiting when the listener dies.
  _queue->dispatchAsync([&gate] { gate.pass(); });
  _advertiser.advertiseToAllListeners(rawEvent(1));
  _advertiser.advertiseToAllListeners(sharedEvent(2));
  // Neither a waiting raw nor a waiting shared delivery may keep the listener alive or call it
  // afterwards.
  a.reset();
  gate.open();
  ASSERT_TRUE(_queue->dispatchSync([] {}));
  EXPECT_EQ(_deliveries.eventCount(), 0u);
}

TEST_F(AdvertiserTest, TasksPostedBeforeTheAdvertiserWentStillReachALiveListener) {
  auto a = listener("a");
  auto advertiser = std::make_unique<Advertiser>();
  advertiser->addListener(a, _queue);
  TaskGate gate;
  _queue->dispatchAsync([&gate] { gate.pass(); });
  advertiser->advertiseToAllListeners(sharedEvent(4));
  // The delivery is still queued behind the gate here, so it must run without touching the
  // advertiser.
  advertiser.reset();
  gate.open();
  EXPECT_TRUE(_deliveries.waitForEvents(1));
}

TEST_F(AdvertiserTest, OneListenerOnOneQueueGetsOrderedDeliveriesInOrder) {
  _advertiser.addListener(listener("unused"), nullptr);
  auto a = listener("a");
  _advertiser.addListener(a, _queue);
  for (int value = 0; value < 100; ++value) {
    // Alternates between the two overloads, because the order must hold across both and not just
    // within each.
    if (value % 2 == 0) {
      _advertiser.advertiseToAllListeners(rawEvent(value));
    } else {
      _advertiser.advertiseToAllListeners(sharedEvent(value));
    }
  }
  ASSERT_TRUE(_deliveries.waitForEvents(100));
  auto events = _deliveries.events();
  for (int value = 0; value < 100; ++value) EXPECT_EQ(events[value].value, value);
}

TEST_F(AdvertiserTest, AdvertiseToListenerUsesItsQueueOrTheGlobalQueueWhenUnregistered) {
  auto registered = listener("registered");
  auto stranger = listener("stranger");
  _advertiser.addListener(registered, _queue);
  _advertiser.advertiseToListener(registered, sharedEvent(1));
  // The stranger was never added, so no queue is known for it; it is called all the same, on the
  // global queue.
  _advertiser.advertiseToListener(stranger, sharedEvent(2));
  ASSERT_TRUE(_deliveries.waitForEvents(2));
  std::thread::id queueThread = threadOf(*_queue);
  std::thread::id globalThread = globalQueueThread();
  for (const Delivery& delivery : _deliveries.events()) {
    EXPECT_EQ(delivery.thread, delivery.listener == "registered" ? queueThread : globalThread) << delivery.listener;
  }
}

// ---- direct delivery ----

// A listener whose callback runs a step of the test, on whichever thread calls it.
class ActingListener : public TestListener {
 public:
  // The step usually refers to the test's locals, so they must outlive every call.
  explicit ActingListener(std::function<void()> act) : _act(std::move(act)) {}
  void onTestEvent(int) override {
    // Counted before the step runs, so the count already includes a call that is still under way.
    ++_calls;
    _act();
  }
  int calls() const { return _calls.load(); }

 private:
  std::function<void()> _act;
  std::atomic<int> _calls{0};
};

TEST_F(AdvertiserTest, DirectCallbackMayRemoveItselfAndAddAnotherListener) {
  auto added = listener("added");
  std::shared_ptr<ActingListener> self;
  // Captures self by reference: the pointer is assigned after the lambda is made, and a copy
  // inside the listener would keep it alive for ever.
  self = std::make_shared<ActingListener>([&] {
    _advertiser.removeListener(self);
    _advertiser.addListener(added, nullptr);
  });
  _advertiser.addListener(self, nullptr);

  _advertiser.advertiseToAllListenersDirectly(sharedEvent(1));
  EXPECT_EQ(self->calls(), 1);
  _advertiser.advertiseToAllListenersDirectly(sharedEvent(2));
  EXPECT_EQ(self->calls(), 1) << "removed in its own callback";
  // Whether the first pass already reaches the added listener is left open, so just the last event
  // is checked, which must come from the second pass.
  auto events = _deliveries.events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().listener, "added");
  EXPECT_EQ(events.back().value, 2);
}

TEST_F(AdvertiserTest, DirectPassSkipsAListenerRemovedEarlierInTheSamePass) {
  // Each removes the other; whichever is called first, the second must not be called.
  std::shared_ptr<ActingListener> x;
  std::shared_ptr<ActingListener> y;
  x = std::make_shared<ActingListener>([&] { _advertiser.removeListener(y); });
  y = std::make_shared<ActingListener>([&] { _advertiser.removeListener(x); });
  _advertiser.addListener(x, nullptr);
  _advertiser.addListener(y, nullptr);
  _advertiser.advertiseToAllListenersDirectly(sharedEvent(1));
  // The order of calls is not fixed, so the test checks the sum: one call, whichever listener came
  // first.
  EXPECT_EQ(x->calls() + y->calls(), 1);
}

TEST_F(AdvertiserTest, RemoveFromAnotherThreadReturnsOnlyAfterTheDirectDeliveryUnderWay) {
  std::mutex mutex;
  std::vector<std::string> steps;
  auto note = [&](const std::string& step) {
    std::lock_guard<std::mutex> lock(mutex);
    steps.push_back(step);
  };
  TaskGate gate;
  auto slow = std::make_shared<ActingListener>([&] {
    note("callback began");
    // Holds the direct delivery in the middle of the callback while the other thread tries to
    // remove the listener.
    gate.pass();
    note("callback ended");
  });
  _advertiser.addListener(slow, nullptr);

  std::thread advertising([&] { _advertiser.advertiseToAllListenersDirectly(sharedEvent(1)); });
  EXPECT_TRUE(gate.waitForWaiting(1));
  std::atomic<bool> removeReturned{false};
  std::thread removing([&] {
    note("remove called");
    _advertiser.removeListener(slow);
    note("remove returned");
    removeReturned = true;
  });
  // Two steps mean that the callback has begun and the remover is about to call removeListener.
  EXPECT_TRUE(waitUntil([&] {
    std::lock_guard<std::mutex> lock(mutex);
    return steps.size() == 2;
  }));
  // Waits the full 100 ms to see that the remover stays blocked while the callback is held.
  EXPECT_FALSE(waitUntil([&] { return removeReturned.load(); }, 100ms));
  gate.open();
  advertising.join();
  removing.join();

  EXPECT_EQ(steps, (std::vector<std::string>{"callback began", "remove called", "callback ended",
                                             "remove returned"}));
  _advertiser.advertiseToAllListenersDirectly(sharedEvent(2));
  EXPECT_EQ(slow->calls(), 1);
}

TEST_F(AdvertiserTest, DirectCallbackMayAdvertiseAgain) {
  std::atomic<int> depth{0};
  std::shared_ptr<ActingListener> echo;
  echo = std::make_shared<ActingListener>([&] {
    // The nested pass calls echo again at depth 2, which does not advertise, so the recursion ends
    // after two calls.
    if (++depth == 1) _advertiser.advertiseToAllListenersDirectly(sharedEvent(2));
  });
  _advertiser.addListener(echo, nullptr);
  _advertiser.advertiseToAllListenersDirectly(sharedEvent(1));
  EXPECT_EQ(echo->calls(), 2);
}

}  // namespace
