#include "core/kavlor_params.h"

namespace {

// The network coordinator and the data storage are not part of this library yet: until they are, the
// default hooks open nothing and the factory makes no coordinator.
void openNoNetworkStorage(__Kavlor*, const std::string&, const std::string&) {}

std::shared_ptr<__KVRNetworkCoordinator> makeNoNetworkCoordinator() { return nullptr; }

void openNoDataStorage(__Kavlor*, const std::string&, const std::string&) {}

void ignoreState(__KavlorState) {}

}  // namespace

__KavlorParams::__KavlorParams()
    : _networkStorageInitializer(openNoNetworkStorage),
      _networkCoordinatorFactory(makeNoNetworkCoordinator),
      _dataStorageInitializer(openNoDataStorage),
      _stateCallback(ignoreState) {}
