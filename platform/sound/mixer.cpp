#include "platform/sound/mixer.h"

#include <algorithm>
#include <limits>

namespace kubrano {
namespace {

using Clock = Mixer::Clock;

constexpr std::size_t Chunk = 1024;
// Enough for every cue started in every buffer of the longest cue; more only
// grows the list in the audio thread, nothing is lost.
constexpr std::size_t ReservedVoices = 1024;

static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

// A waiting start in one word, so that a start is one atomic step: the
// millisecond of the steady clock it was made in, plus one (40 bits, 34 years
// of uptime), the cue (8 bits) and how many starts were made then (16 bits).
// 0 is a free slot.
constexpr int MomentShift = 24;
constexpr int CueShift = 16;
constexpr std::uint64_t CountMask = 0xffff;
constexpr std::uint64_t LastMoment = (std::uint64_t{1} << (64 - MomentShift)) - 2;
constexpr std::size_t CueLimit = 256;

std::uint64_t Packed(Clock::time_point at, std::size_t cue) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
    const std::uint64_t moment = std::clamp<std::int64_t>(ms, 0, static_cast<std::int64_t>(LastMoment)) + 1;
    return moment << MomentShift | std::uint64_t{cue} << CueShift;
}

// The start's moment and cue without its count: starts that share it are one playback.
std::uint64_t KeyOf(std::uint64_t start) { return start & ~CountMask; }
std::uint64_t CountOf(std::uint64_t start) { return start & CountMask; }
std::size_t CueOf(std::uint64_t start) { return (start >> CueShift) & (CueLimit - 1); }
Clock::time_point MomentOf(std::uint64_t start) {
    return Clock::time_point(std::chrono::milliseconds((start >> MomentShift) - 1));
}

}  // namespace

Mixer::Mixer(std::vector<SampleBuffer> cues, OutputFormat format)
    : cues_(std::move(cues)), format_(format), cueCount_(std::min(cues_.size(), CueLimit)), sum_(Chunk) {
    voices_.reserve(ReservedVoices);
}

void Mixer::SetCues(std::vector<SampleBuffer> cues, Clock::time_point now) {
    cues.resize(cues_.size());
    cues_ = std::move(cues);
    for (auto& slot : pending_) {
        std::uint64_t start = slot.load(std::memory_order_relaxed);
        while (start != 0 && !slot.compare_exchange_weak(start, Packed(now, CueOf(start)) | CountOf(start),
                                                         std::memory_order_relaxed)) {
        }
    }
}

void Mixer::Start(int index, Clock::time_point at) {
    // Only the waiting starts: the cues belong to the mixing side. Relaxed is
    // enough, as each slot carries everything of its starts.
    if (index < 0 || static_cast<std::size_t>(index) >= cueCount_) return;
    const std::uint64_t key = Packed(at, static_cast<std::size_t>(index));
    for (auto& slot : pending_) {
        std::uint64_t start = slot.load(std::memory_order_relaxed);
        while (KeyOf(start) == key && CountOf(start) < CountMask) {
            if (slot.compare_exchange_weak(start, start + 1, std::memory_order_relaxed)) return;
        }
    }
    for (;;) {
        // A free slot, else the oldest start gives way: nothing has mixed for
        // many moments (the output stalled), and its time is the likeliest over.
        std::atomic<std::uint64_t>* oldest = nullptr;
        std::uint64_t oldestStart = std::numeric_limits<std::uint64_t>::max();
        for (auto& slot : pending_) {
            std::uint64_t start = slot.load(std::memory_order_relaxed);
            if (start == 0 && slot.compare_exchange_strong(start, key | 1, std::memory_order_relaxed)) return;
            if (start != 0 && start < oldestStart) {
                oldest = &slot;
                oldestStart = start;
            }
        }
        if (oldest != nullptr &&
            oldest->compare_exchange_strong(oldestStart, key | 1, std::memory_order_relaxed)) {
            finished_.fetch_add(CountOf(oldestStart), std::memory_order_relaxed);
            return;
        }
    }
}

bool Mixer::Mix(std::span<std::int16_t> out, Clock::time_point now) {
    // The output asked for this buffer long after the last one ended: it was
    // suspended or stalled, or the process stopped. What sounded goes on from
    // where it would be now.
    if (now - standsAt_ > MaxLateness) RunOn(now);
    BeginStarts(now);
    const bool sounding = !voices_.empty();
    for (std::size_t done = 0; done < out.size(); done += Chunk) {
        MixChunk(out.subspan(done, std::min(Chunk, out.size() - done)));
    }
    DropEnded();
    // Not added to the moment before: an output that runs ahead of the clock
    // or a little behind it is never taken for one that stalled.
    standsAt_ = now + Lasting(out.size());
    return sounding;
}

void Mixer::RunOn(Clock::time_point now) {
    if (now <= standsAt_) return;
    Skip(SamplesIn(now - standsAt_));
    standsAt_ = now;
}

void Mixer::Skip(std::size_t samples) {
    for (Voice& voice : voices_) {
        voice.position += std::min(samples, cues_[voice.cue].size() - voice.position);
    }
    DropEnded();
}

bool Mixer::Pending() const {
    return std::any_of(pending_.begin(), pending_.end(), [this](const std::atomic<std::uint64_t>& slot) {
        const std::uint64_t start = slot.load(std::memory_order_relaxed);
        return start != 0 && CueOf(start) < cues_.size() && !cues_[CueOf(start)].empty();
    });
}

void Mixer::DropPending() {
    for (auto& slot : pending_) slot.store(0, std::memory_order_relaxed);
}

void Mixer::SetMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }

bool Mixer::Muted() const { return muted_.load(std::memory_order_relaxed); }

std::size_t Mixer::ActiveVoices() const { return voices_.size(); }

std::uint64_t Mixer::Begun() const { return begun_.load(std::memory_order_relaxed); }

std::uint64_t Mixer::Finished() const { return finished_.load(std::memory_order_relaxed); }

void Mixer::BeginStarts(Clock::time_point now) {
    const std::size_t firstNew = voices_.size();
    for (auto& slot : pending_) {
        const std::uint64_t start = slot.exchange(0, std::memory_order_relaxed);
        if (start == 0 || CueOf(start) >= cues_.size() || cues_[CueOf(start)].empty()) continue;
        const std::size_t cue = CueOf(start);
        const auto count = static_cast<std::int64_t>(CountOf(start));
        const Clock::duration late = now - MomentOf(start);
        const std::size_t position = late > MaxLateness ? SamplesIn(late) : 0;
        if (position >= cues_[cue].size()) {
            finished_.fetch_add(static_cast<std::uint64_t>(count), std::memory_order_relaxed);
            continue;
        }
        const auto same =
            std::find_if(voices_.begin() + static_cast<std::ptrdiff_t>(firstNew), voices_.end(),
                         [&](const Voice& v) { return v.cue == cue && v.position == position; });
        if (same != voices_.end()) {
            same->count += count;
        } else {
            voices_.push_back({cue, position, count});
        }
        begun_.fetch_add(static_cast<std::uint64_t>(count), std::memory_order_relaxed);
    }
}

std::size_t Mixer::SamplesIn(Clock::duration span) const {
    // No cue lasts an hour.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
        std::clamp<Clock::duration>(span, Clock::duration::zero(), std::chrono::hours(1)));
    const auto frames = micros.count() * format_.rate / 1'000'000;
    return static_cast<std::size_t>(frames * format_.channels);
}

Clock::duration Mixer::Lasting(std::size_t samples) const {
    const auto frames = static_cast<std::int64_t>(samples) / format_.channels;
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::microseconds(frames * 1'000'000 / format_.rate));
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
