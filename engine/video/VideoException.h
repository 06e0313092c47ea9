#pragma once
// Why a video could not be prepared: the message names the file and the fault.
#include <stdexcept>

namespace engine {

class VideoException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
