/*
 * Wraps the feature's own text in the obstacle's class header and closing brace.
 */
#include "graph_model/obstacle.h"

#include <sstream>

#include "foundation/text_form.h"

std::string __KVRObstacle::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRObstacle");
  stream << " / " << __KVRFeature::toString() << "}";
  return stream.str();
}
