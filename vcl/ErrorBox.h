// The one place where a failure that leaves a command is shown: every
// handler is connected through protegido(), so that no exception ever
// travels through Qt's signal or event dispatch.
#pragma once

#include "core/Mensajes.h"

#include <QString>

#include <concepts>
#include <exception>
#include <string>
#include <utility>

namespace tarvex::vcl {

// Shows the failure in a modal stop box with a single OK button, captioned
// with the application's name, then returns to the caller.
void mostrarExcepcion(std::exception_ptr fallo) noexcept;

// `handler` wrapped so that whatever it throws ends at the error box.
template <typename F> auto protegido(F handler) {
    return [handler = std::move(handler)]<typename... A>(
        A && ... args) requires std::invocable<F&, A...> {
        try {
            handler(std::forward<A>(args)...);
        } catch (...) {
            mostrarExcepcion(std::current_exception());
        }
    };
}

} // namespace tarvex::vcl
