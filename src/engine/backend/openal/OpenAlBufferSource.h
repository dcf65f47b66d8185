#pragma once

#include <memory>

namespace eng {

class SoundClip;

// Where an OpenAL voice gets the shared buffer of a decoded clip. The device implements it, so the
// voice (which the device builds) does not include the device.
class OpenAlBufferSource {
public:
    // The buffer holding a decoded clip (0 when OpenAL refuses it).
    virtual unsigned BufferFor(const std::shared_ptr<const SoundClip>& clip) = 0;

protected:
    ~OpenAlBufferSource() = default;
};

}  // namespace eng
