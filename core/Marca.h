// A place in a document that follows its edits, as the caret does: a
// view's first row, the ends of the primary selection, what a drag took.
// It joins the document when made and leaves it when destroyed, so no one
// keeps an index into a list of places it no longer needs; a mark outlived
// by its document stays where it was and follows nothing.
#pragma once

#include <cstddef>

namespace tarvex::core {

class TDocumento;

class TMarca {
public:
    // Watching for a place changes nothing of the text, so a const
    // document takes marks too: a view that only reads the text keeps its
    // first row by one.
    TMarca(const TDocumento& documento, std::size_t posicion);
    ~TMarca();
    TMarca(const TMarca&) = delete;
    TMarca& operator=(const TMarca&) = delete;

    std::size_t posicion() const noexcept { return posicion_; }
    // Within the text, at most at its end.
    void mover(std::size_t posicion) noexcept;

private:
    friend class TDocumento;

    const TDocumento* documento_;
    std::size_t posicion_;
};

} // namespace tarvex::core
