// __KVRPathSessionState: where a navigation session stands. Arrived, aborted and failed are final: no
// operation leaves them. Crosses to the Java layer as this ordinal.
#pragma once

enum __KVRPathSessionState : int {
  kPathSessionCreated = 0,
  kPathSessionActive = 1,
  kPathSessionFading = 2,
  kPathSessionArrived = 3,
  kPathSessionAborted = 4,
  kPathSessionFailed = 5,
};
