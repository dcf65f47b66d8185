/*
 * Plays a clip through one OpenAL source. Start resets the source, then either attaches the shared
 * buffer it gets from owner_ or opens the decoder and fills a queue. For streams, Advance recycles
 * played buffers through FillAndQueue until the data ends and the queue drains. primed_ tells that
 * the source is set up for the current play; without it, timing falls back to AudioVoice.
 */
#include "engine/backend/openal/OpenAlVoice.h"

#include <AL/al.h>

#include <cmath>

#include "engine/core/Log.h"

namespace eng {

OpenAlVoice::OpenAlVoice(std::string name, OpenAlBufferSource& device) : AudioVoice(std::move(name)), owner_(&device) {
    // Clears any older error, so the check below sees only what alGenSources reports.
    alGetError();
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) {
        // Out of sources: the voice keeps its state but makes no sound.
        source_ = 0;
        Log::Warning("Audio: OpenAL has no free source for voice \"" + Name() + "\"");
    }
}

OpenAlVoice::~OpenAlVoice() { Release(); }

void OpenAlVoice::OnDetach() { Release(); }

void OpenAlVoice::Release() {
    // owner_ doubles as the "not yet released" flag: detaching and then destroying the voice frees
    // everything once.
    if (owner_ == nullptr) return;
    if (source_ != 0) {
        // Stopping marks all queued buffers as processed, which lets them be unqueued. OpenAL
        // refuses to delete a buffer still attached to a source, so the stream buffers go after
        // it.
        alSourceStop(source_);
        UnqueueAll();
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        source_ = 0;
    }
    if (streamBuffers_[0] != 0) alDeleteBuffers(kStreamBuffers, streamBuffers_.data());
    streamBuffers_.fill(0);
    stream_.Close();
    owner_ = nullptr;
}

void OpenAlVoice::ApplyParameters() {
    if (source_ == 0) return;
    appliedGain_ = EffectiveGain();
    alSourcef(source_, AL_GAIN, appliedGain_);
    alSourcef(source_, AL_PITCH, Pitch());
    const bool streamed = Clip() && Clip()->IsStreamed();
    // A streamed clip loops in the decoder, never in the source.
    alSourcei(source_, AL_LOOPING, (Loop() && !streamed) ? AL_TRUE : AL_FALSE);
}

void OpenAlVoice::OnParametersChanged() { ApplyParameters(); }

bool OpenAlVoice::FillAndQueue(unsigned buffer) {
    if (streamEnded_) return false;
    const int64_t frames = stream_.Read(kStreamFrames, Loop(), scratch_);
    if (frames <= 0) {
        streamEnded_ = true;
        return false;
    }
    const ALenum format = stream_.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, scratch_.data(), static_cast<ALsizei>(scratch_.size() * sizeof(int16_t)),
                 stream_.SampleRate());
    alSourceQueueBuffers(source_, 1, &buffer);
    // A short read without looping is the end: 7232 of 16384 frames are still queued, and the next
    // call returns false.
    if (frames < kStreamFrames) streamEnded_ = !Loop();
    return true;
}

void OpenAlVoice::UnqueueAll() {
    if (source_ == 0) return;
    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    while (queued-- > 0) {
        ALuint id = 0;
        alSourceUnqueueBuffers(source_, 1, &id);
    }
}

bool OpenAlVoice::Start() {
    primed_ = false;
    if (source_ == 0 || owner_ == nullptr || !Clip()) return false;
    alSourceStop(source_);
    UnqueueAll();
    alSourcei(source_, AL_BUFFER, 0);
    if (Clip()->IsStreamed()) {
        // The stream buffers are made on the first streamed play and reused by later ones until
        // Release.
        if (streamBuffers_[0] == 0) {
            alGetError();
            alGenBuffers(kStreamBuffers, streamBuffers_.data());
            if (alGetError() != AL_NO_ERROR) {
                streamBuffers_.fill(0);
                return false;
            }
        }
        if (!stream_.Open(Clip()->Path())) return false;
        streamEnded_ = false;
        for (unsigned id : streamBuffers_) {
            // A short file uses fewer buffers: 40000 frames unlooped fill 16384, 16384 and 7232,
            // and the fourth call stops the loop.
            if (!FillAndQueue(id)) break;
        }
    } else {
        const unsigned buffer = owner_->BufferFor(Clip());
        if (buffer == 0) return false;
        alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
    }
    // Comes once the clip is known to be usable, as the source's looping flag depends on whether
    // it is streamed.
    ApplyParameters();
    alSourcePlay(source_);
    primed_ = true;
    return true;
}

void OpenAlVoice::OnPlay() { Start(); }

void OpenAlVoice::OnPause() {
    if (source_ != 0 && primed_) alSourcePause(source_);
}

void OpenAlVoice::OnResume() {
    // Not set up, for instance after a failed Start: the clip is started from its beginning
    // instead of resumed.
    if (!primed_) {
        Start();
    } else if (source_ != 0) {
        alSourcePlay(source_);
    }
}

void OpenAlVoice::OnStop() {
    // A later OnResume then goes through Start again, since the source is left without buffers.
    primed_ = false;
    if (source_ == 0) return;
    alSourceStop(source_);
    UnqueueAll();
    alSourcei(source_, AL_BUFFER, 0);
    stream_.Close();
}

bool OpenAlVoice::Advance(float dt) {
    if (source_ == 0 || !primed_) return AudioVoice::Advance(dt);
    // The gain is compared on each call, and differences up to 0.0001 are not sent to OpenAL.
    if (std::fabs(EffectiveGain() - appliedGain_) > 1e-4f) {
        appliedGain_ = EffectiveGain();
        alSourcef(source_, AL_GAIN, appliedGain_);
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (!Clip()->IsStreamed()) {
        // Stored so that Time can still answer from position_ once primed_ is false.
        position_ = Time();
        return state == AL_PLAYING || state == AL_PAUSED;
    }
    // A queued source's offset counts from the start of its current queue, not of the file, so a
    // stream's position is summed from dt. Looping wraps it: 61.5 s in a 60 s clip becomes 1.5 s.
    position_ += dt * Pitch();
    if (Clip()->DurationSeconds() > 0.0f && Loop()) position_ = std::fmod(position_, Clip()->DurationSeconds());
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint id = 0;
        alSourceUnqueueBuffers(source_, 1, &id);
        // At the end of the stream this queues nothing, so the queue shrinks until the check below
        // ends the voice.
        FillAndQueue(id);
    }
    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    if (queued == 0) return false;
    // A long frame can drain the queue; the source then stops by itself.
    if (state == AL_STOPPED) alSourcePlay(source_);
    return true;
}

bool OpenAlVoice::OutputFinished() const {
    // Streams refill in Advance; only a decoded clip can end on its own.
    if (source_ == 0 || !primed_ || !Clip() || Clip()->IsStreamed()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
}

float OpenAlVoice::Time() const {
    if (source_ == 0 || !primed_ || !Clip() || Clip()->IsStreamed()) return position_;
    ALfloat seconds = 0.0f;
    alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
    return seconds;
}

}  // namespace eng
