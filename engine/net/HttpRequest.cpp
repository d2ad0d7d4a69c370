/*
 * Replaces a request's completion callback together with the target it retains.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

void HttpRequest::setResponseCallback(Ref* target, Callback callback) {
  target_ = target;
  callback_ = std::move(callback);
}

}  // namespace engine
