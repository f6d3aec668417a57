// A picture that cannot be made or written; the message says why.
#pragma once

#include <stdexcept>

namespace qztree {

class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace qztree
