/*
 * Turns a site identifier into reads and writes of the graphs and obstacles tables, leaving
 * decoding and row handling to the data storage. Without a storage each method returns its empty
 * or false result at once. Reads pass their messages and clean-up steps along in one request
 * object, while writes pass the site identifier as a column value.
 */
#include "graph_model/graph_storage.h"

#include <string>

#include "storage/data_storage.h"

namespace {

constexpr const char* kGraphsTable = "graphs";
constexpr const char* kObstaclesTable = "obstacles";

}  // namespace

__KVRGraphStorage::__KVRGraphStorage(std::shared_ptr<__KVRDataStorage> dataStorage)
    : _dataStorage(std::move(dataStorage)) {}

std::shared_ptr<__KVRSiteGraph> __KVRGraphStorage::getGraph(int siteId) const {
  if (!_dataStorage) return nullptr;
  const std::string condition = __KVRDataStorage::siteCondition(siteId);
  // Read as a plain pointer because setGraph stores that form; the two must stay in step.
  __KVRSiteGraph* graph = _dataStorage->readStored<__KVRSiteGraph*>(
      __KVRStoredRead::row(kGraphsTable, condition)
          .nothingFound("No graphs found in storage for " + __KVRDataStorage::siteLabel(siteId))
          .failed("Deserialization failed for site= " + std::to_string(siteId))
          .deletingRows(condition)
          .clearingVersions(),
      nullptr);
  // Takes ownership of the pointer that was read; a null one gives an empty shared_ptr.
  return std::shared_ptr<__KVRSiteGraph>(graph);
}

bool __KVRGraphStorage::setGraph(int siteId, const std::shared_ptr<__KVRSiteGraph>& graph) const {
  if (!_dataStorage) return false;
  // Only the plain pointer is passed, so ownership stays with the caller's shared_ptr.
  return _dataStorage->writeStored(kGraphsTable, {{"siteId", __KVRSqliteStorageValue::fromInteger(siteId)}}, graph.get());
}

std::vector<__KVRObstacle> __KVRGraphStorage::getObstacles(int siteId) const {
  if (!_dataStorage) return {};
  const std::string condition = __KVRDataStorage::siteCondition(siteId);
  return _dataStorage->readStored<std::vector<__KVRObstacle>>(
      __KVRStoredRead::row(kObstaclesTable, condition)
          .nothingFound("No obstacles found for " + condition)
          .failed("Deserialization failed for " + condition)
          .clearingVersions());
}

bool __KVRGraphStorage::setObstacles(int siteId, const std::vector<__KVRObstacle>& obstacles) const {
  if (!_dataStorage) return false;
  const std::string condition = __KVRDataStorage::siteCondition(siteId);
  return _dataStorage->replaceStored(kObstaclesTable, condition,
                              {{"siteId", __KVRSqliteStorageValue::fromInteger(siteId)}}, obstacles);
}
