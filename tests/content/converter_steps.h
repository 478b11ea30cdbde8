// A content converter with its document step reachable on its own: in the library only convertJson
// runs it, and the tests read what the step itself throws or returns.
#pragma once

template <class Converter>
class ConverterSteps : public Converter {
 public:
  using Converter::parseGlobalData;
};
