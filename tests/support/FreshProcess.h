#pragma once
// Running the current test again in a process of its own, for tests of libraries that keep
// process-wide state from their first use: GIO caches the user's folders and the desktop
// files it has read, GSettings its backend and schemas, Qt its session bus connection.
//
//   TEST(Assoc, RoundTrip)
//   {
//       if (zt::RunInFreshProcess())
//           return; // this process only checked the child's result
//       ... the test, in the child, with its own sandbox ...
//   }
namespace zt {

enum class Bus { Inherited, Private };

// In the parent: runs this test alone in a new process of the same program (under
// dbus-run-session for Bus::Private, a session bus of its own), fails the test when the
// child's test did not pass, and returns true. In that child: returns false at once.
bool RunInFreshProcess(Bus bus = Bus::Inherited);

} // namespace zt
