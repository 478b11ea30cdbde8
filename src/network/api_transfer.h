// __KVRApiTransfer: one attempt of one __KVRApiRequest over libcurl, performed synchronously on the
// calling thread (a dispatcher thread of the network coordinator). It sends the request with its
// headers, follows redirects itself so that every hop is checked (never from https to http, and a
// request with a body or a bearer token never to another host), keeps the received body within its
// limits (size, and the least average speed), and ends early once its cancel flag is set or its owner
// asks it to yield. Every outcome becomes one response; perform never throws. Made on the stack for
// one attempt; the request and the flag must outlive it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "network/api_request.h"
#include "network/api_response.h"
#include "network/transfer_limits.h"
#include "network/transfer_pace.h"

class __KVRApiTransfer {
 public:
  // mayGoOn, when given, is asked with every progress call: false ends the transfer as yielded, so
  // that a long transfer can give its slot up to requests that wait for one.
  explicit __KVRApiTransfer(const __KVRApiRequest& request, const __KVRTransferLimits& limits = {},
                            const std::atomic<bool>* cancelled = nullptr, std::function<bool()> mayGoOn = {});

  std::shared_ptr<__KVRApiResponse> perform();

  // Maps the libcurl result (a CURLcode), the HTTP status and the raw body to a response; url is for
  // log lines, and a body that may hold a secret appears there only as its length.
  static std::shared_ptr<__KVRApiResponse> handleCURLResponse(__KVRHttpResponseCode code, int result,
                                                              const std::string& url, const std::string& raw,
                                                              bool mayHoldSecret = false);

  // A transfer that receives less than one byte per second for this long ends as a time-out, so a
  // stalled server never holds a dispatcher thread for ever. 120 s; tests shorten it.
  static void setStallSeconds(long seconds);
  static long stallSeconds();
  // libcurl's process-wide initialisation, once per process.
  static void initializeLibraryOnce();

  // Called by libcurl with each piece of the decoded body: appends it, or refuses it (false) once the
  // body would exceed the limit.
  bool accept(const char* data, size_t size);
  // Called by libcurl at least once a second with the bytes received on this hop so far: true ends the
  // transfer (cancelled, yielded, or too slow).
  bool shouldEnd(uint64_t bytesReceived);

 private:
  bool isCancelled() const { return _cancelled != nullptr && _cancelled->load(); }
  // The response for a hop that ended without an answer to map.
  std::shared_ptr<__KVRApiResponse> endedEarly(const std::string& url) const;

  const __KVRApiRequest& _request;
  __KVRTransferLimits _limits;
  const std::atomic<bool>* _cancelled;
  std::function<bool()> _mayGoOn;
  __KVRTransferPace _pace;
  std::string _body;
  bool _bodyTooLarge = false;
  bool _tooSlow = false;
  bool _yielded = false;
};
