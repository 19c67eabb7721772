/*
 * Keeps directive lines in order across two stores: the first kHeld in memory, later ones as
 * length-prefixed records in one temporary file. Writing and reading share that file's single
 * position, so add() and the readers pass writing_ between them to know when to seek. Every file
 * error ends in fail().
 */
#include "recognition/kept_directives.h"

#include <cerrno>

#include "errors.h"

namespace kuravel {

namespace {

// Each spilled line: its length in one byte, then its bytes.
constexpr std::size_t kSpillBuffer = 64 << 10;

}  // namespace

KeptDirectives::KeptDirectives() {
    held_.reserve(kHeld);
}

KeptDirectives::~KeptDirectives() = default;

void KeptDirectives::clear() {
    held_.clear();
    if (spilled_ != 0) {
        std::rewind(spill_.get());
        spilled_ = 0;
    }
    writing_ = true;
}

void KeptDirectives::add(std::string_view line) {
    // held_ shrinks only in clear(), so held lines always precede spilled ones.
    if (held_.size() < kHeld && spilled_ == 0) {
        held_.emplace_back(line);
        return;
    }
    if (!spill_) {
        spill_.reset(std::tmpfile());
        if (!spill_)
            fail();
        std::setvbuf(spill_.get(), nullptr, _IOFBF, kSpillBuffer);
    }
    if (!writing_) {
        // Back behind the last spilled line, after a read.
        if (std::fseek(spill_.get(), 0, SEEK_END) != 0)
            fail();
        writing_ = true;
    }
    // Cut to 80 bytes, the length fits the record's single length byte.
    const FixedString<kLineLimit> cut(line);
    const auto length = static_cast<unsigned char>(cut.size());
    if (std::fputc(length, spill_.get()) == EOF ||
        std::fwrite(cut.data(), 1, cut.size(), spill_.get()) != cut.size())
        fail();
    // Counted only once the whole record is written, so a throw leaves size() unchanged.
    ++spilled_;
}

FixedString<KeptDirectives::kLineLimit> KeptDirectives::operator[](std::size_t i) const {
    if (i < held_.size())
        return held_[i];
    rewindSpill();
    FixedString<kLineLimit> line;
    // With 256 held, i = 258 reads records 256, 257 and 258; the last stays in line.
    for (std::size_t n = held_.size(); n <= i && n < size(); ++n)
        readSpilled(line);
    return line;
}

void KeptDirectives::rewindSpill() const {
    if (std::fflush(spill_.get()) != 0 || std::fseek(spill_.get(), 0, SEEK_SET) != 0)
        fail();
    writing_ = false;
}

void KeptDirectives::readSpilled(FixedString<kLineLimit>& line) const {
    const int length = std::fgetc(spill_.get());
    // Checked before setSize(), which must not exceed the line's capacity.
    if (length == EOF || static_cast<std::size_t>(length) > kLineLimit)
        fail();
    line.setSize(static_cast<std::size_t>(length));
    if (std::fread(line.data(), 1, line.size(), spill_.get()) != line.size())
        fail();
}

void KeptDirectives::fail() const {
    // A short read at end of file may leave errno at 0; EIO then stands in.
    const int error = errno != 0 ? errno : EIO;
    throw RunError(Failure::kInputOutput, "(temporary file of directive lines)", 0, error);
}

}  // namespace kuravel
