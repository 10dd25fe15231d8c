// While a long command works, the program takes no input at all; it shows a
// wait cursor and says in the status bar what it is doing, painted directly
// so that no other event is handled meanwhile.
#pragma once

#include <QString>

#include <cstddef>

namespace tarvex::plataforma {

class TPanel;

class TEspera {
public:
    // Shows nothing for work too small to notice (`bytes` below a few MiB).
    TEspera(TPanel& barra, std::size_t bytes);
    ~TEspera();
    TEspera(const TEspera&) = delete;
    TEspera& operator=(const TEspera&) = delete;

    void Paso(const QString& texto);

private:
    TPanel& barra_;
    bool visible_;
};

} // namespace tarvex::plataforma
