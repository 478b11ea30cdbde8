// __KVRDataManagementError: the outcome of one retrieval or update step of site content: a message
// (empty = success) and the HTTP code (200 on success and also when the transfer worked but parsing
// failed; -1, as for a transport failure, when the database did not take what was fetched; 404 for a
// missing endpoint, directory or file; otherwise the backend's status).
#pragma once

#include <string>

#include "network/api_response.h"

class __KVRDataManagementError {
 public:
  __KVRDataManagementError() = default;
  __KVRDataManagementError(std::string message, __KVRHttpResponseCode code)
      : _message(std::move(message)), _code(code) {}

  // The message, " [", the code's text and "]".
  std::string toString() const { return _message + " [" + KVR::toString(_code) + "]"; }

  std::string _message;
  __KVRHttpResponseCode _code = __KVRHttpResponseCode::OK;
};
