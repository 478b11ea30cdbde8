/*
 * Writes an edge as one piece of text, which a node's own toString puts into its list of edges.
 */
#include "graph/internal_graph_neighbor.h"

#include <sstream>

#include "foundation/text_form.h"

std::string __KVRInternalGraphNeighbor::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRInternalGraphNeighbor");
  KVR::toStringField(_id, stream, "_id", true);
  KVR::toStringField(_speed, stream, "_speed", false);
  stream << "}";
  return stream.str();
}
