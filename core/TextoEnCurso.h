// A text being filled (by a read, by a run) while the one pass over it
// (Analisis.h) looks at what has come, on a thread beside. It owns the
// bytes and the pass, and keeps the rule that holds them apart: before the
// bytes may move, the pass stops, and whatever comes after is looked at on
// the filler's own thread, as it comes.
#pragma once

#include "core/Analisis.h"
#include "core/AnalisisAlLado.h"

#include <cstddef>
#include <string>

namespace tarvex::core {

class TTextoEnCurso {
public:
    // `previsto`: how long the text is expected to be.
    explicit TTextoEnCurso(std::size_t previsto) : analisis_(previsto) {}

    // The bytes, for the filler to size and write; what `llegaron` has
    // said is there must stay as it is.
    std::string& bytes() noexcept { return bytes_; }
    // The first `escritos` bytes are written for good, and before the next
    // call the bytes may be made as long as `proximo`: past their room,
    // that moves them.
    void llegaron(std::size_t escritos, std::size_t proximo);

    struct TCompleto {
        std::string bytes;
        THechos hechos;
    };
    // The text is whole: its bytes and what the pass found. Throws what
    // the pass threw.
    TCompleto terminar();

private:
    std::string bytes_;
    // After the bytes, so that the pass stops before they go, however the
    // filling ends.
    TAnalisisAlLado analisis_;
};

} // namespace tarvex::core
