#include "platform/sound/mixer.h"

#include <algorithm>
#include <limits>

namespace kubrano {
namespace {

constexpr std::size_t Chunk = 1024;
// Enough for every cue started in every buffer of the longest cue; more only
// grows the list in the audio thread, nothing is lost.
constexpr std::size_t ReservedVoices = 1024;

static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

}  // namespace

Mixer::Mixer(std::vector<SampleBuffer> cues) : cues_(std::move(cues)), pending_(cues_.size()), sum_(Chunk) {
    voices_.reserve(ReservedVoices);
}

void Mixer::SetCues(std::vector<SampleBuffer> cues) {
    cues.resize(pending_.size());
    cues_ = std::move(cues);
}

void Mixer::Start(int index) {
    // Only the counters: the cues belong to the mixing side.
    if (index < 0 || static_cast<std::size_t>(index) >= pending_.size()) return;
    // Relaxed is enough: the counter carries no other data.
    pending_[static_cast<std::size_t>(index)].fetch_add(1, std::memory_order_relaxed);
}

bool Mixer::Mix(std::span<std::int16_t> out) {
    BeginStarts();
    const bool sounding = !voices_.empty();
    for (std::size_t done = 0; done < out.size(); done += Chunk) {
        MixChunk(out.subspan(done, std::min(Chunk, out.size() - done)));
    }
    DropEnded();
    return sounding;
}

void Mixer::Skip(std::size_t samples) {
    for (Voice& voice : voices_) {
        voice.position += std::min(samples, cues_[voice.cue].size() - voice.position);
    }
    DropEnded();
}

bool Mixer::Pending() const {
    for (std::size_t cue = 0; cue < pending_.size(); ++cue) {
        if (!cues_[cue].empty() && pending_[cue].load(std::memory_order_relaxed) > 0) return true;
    }
    return false;
}

void Mixer::DropPending() {
    for (auto& count : pending_) count.store(0, std::memory_order_relaxed);
}

void Mixer::SetMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }

bool Mixer::Muted() const { return muted_.load(std::memory_order_relaxed); }

std::size_t Mixer::ActiveVoices() const { return voices_.size(); }

std::uint64_t Mixer::Begun() const { return begun_.load(std::memory_order_relaxed); }

std::uint64_t Mixer::Finished() const { return finished_.load(std::memory_order_relaxed); }

void Mixer::BeginStarts() {
    for (std::size_t cue = 0; cue < pending_.size(); ++cue) {
        const std::uint32_t count = pending_[cue].exchange(0, std::memory_order_relaxed);
        if (count > 0 && !cues_[cue].empty()) {
            voices_.push_back({cue, 0, count});
            begun_.fetch_add(count, std::memory_order_relaxed);
        }
    }
}

void Mixer::MixChunk(std::span<std::int16_t> out) {
    std::fill_n(sum_.begin(), out.size(), 0);
    for (Voice& voice : voices_) {
        const SampleBuffer& cue = cues_[voice.cue];
        const std::size_t length = std::min(out.size(), cue.size() - std::min(voice.position, cue.size()));
        const std::int16_t* from = cue.data() + voice.position;
        for (std::size_t i = 0; i < length; ++i) {
            sum_[i] += voice.count * from[i];
        }
        voice.position += length;
    }
    if (Muted()) std::fill_n(sum_.begin(), out.size(), 0);
    constexpr std::int64_t Low = std::numeric_limits<std::int16_t>::min();
    constexpr std::int64_t High = std::numeric_limits<std::int16_t>::max();
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::int16_t>(std::clamp(sum_[i], Low, High));
    }
}

void Mixer::DropEnded() {
    std::erase_if(voices_, [this](const Voice& v) {
        if (v.position < cues_[v.cue].size()) return false;
        finished_.fetch_add(static_cast<std::uint64_t>(v.count), std::memory_order_relaxed);
        return true;
    });
}

}  // namespace kubrano
