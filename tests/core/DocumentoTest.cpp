// A memo's document on its own, without a widget: what goes in, what undo
// gives back, where the caret and the marks go, and the character index,
// each against a plain model.
#include "core/Documento.h"
#include "core/Lineas.h"

#include <gtest/gtest.h>

// What glibc's allocator holds, which a sanitizer's own allocator replaces.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define TARVEX_MALLOC_DE_GLIBC
#include <malloc.h>
#endif

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tarvex::core {
namespace {

// The characters the random runs type, with their bytes in each encoding
// as a person would expect them: ASCII, a letter Windows-1252 has, one it
// lacks, a break.
struct TLetra {
    std::string utf8;
    std::string ansi;
    bool cabe;
};
const std::vector<TLetra> kLetras = {
    {"a", "a", true},           {" ", " ", true},
    {"\xC3\xA9", "\xE9", true}, {"\xE2\x86\x92", "?", false},
    {"\r\n", "\r\n", true},     {"\xF0\x9F\x98\x80", "?", false},
};

struct TEstado {
    std::string texto;
    TCodificacion codigo = TCodificacion::Ansi;
    int cambiados = 0;
    bool operator==(const TEstado&) const = default;
};

TEstado estadoDe(const TDocumento& d) {
    return {d.extraer(0, d.size()), d.codificacion(), d.cambiados()};
}

std::string nombre(TCodificacion c) {
    return c == TCodificacion::Utf8 ? "UTF-8" : "Windows-1252";
}

bool soloAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A character boundary of the model text, chosen at random.
std::size_t limiteAlAzar(const TDocumento& d, std::mt19937& rng) {
    std::uniform_int_distribution<std::size_t> en(0, d.size());
    return d.inicioDeCaracter(en(rng));
}

TEST(Document, RandomEditsUndoAndRedoMatchAPlainModel) {
    std::mt19937 rng(2026);
    for (int ronda = 0; ronda < 30; ++ronda) {
        TDocumento d(ronda % 3 == 0 ? 60 : TDocumento::kCapacidad);
        d.ponerTexto(ronda % 2 == 0 ? "abc\r\ndef" : "a\xE9z");
        std::vector<TEstado> atras;
        std::vector<TEstado> adelante;
        for (int paso = 0; paso < 300; ++paso) {
            const TEstado antes = estadoDe(d);
            TEstado esperado = antes;
            const int que = std::uniform_int_distribution<int>(0, 9)(rng);
            TResultado r = TResultado::SinCambio;
            if (que <= 3) {
                // Typing or pasting over a selection.
                const std::size_t a = limiteAlAzar(d, rng);
                const std::size_t b = limiteAlAzar(d, rng);
                d.seleccionar(a, b);
                const std::size_t desde = std::min(a, b);
                const std::size_t hasta = std::max(a, b);
                std::string utf8;
                const int n = std::uniform_int_distribution<int>(1, 4)(rng);
                std::vector<const TLetra*> letras;
                for (int i = 0; i < n; ++i) {
                    letras.push_back(&kLetras[std::uniform_int_distribution<std::size_t>(
                        0, kLetras.size() - 1)(rng)]);
                    utf8 += letras.back()->utf8;
                }
                const std::string resto = antes.texto.substr(0, desde) + antes.texto.substr(hasta);
                TCodificacion codigo = antes.codigo;
                if (soloAscii(resto)) {
                    codigo = std::all_of(letras.begin(), letras.end(),
                                         [](const TLetra* l) { return l->cabe; })
                                 ? TCodificacion::Ansi
                                 : TCodificacion::Utf8;
                }
                std::string puesto;
                int cambiados = 0;
                for (const TLetra* l : letras) {
                    puesto += codigo == TCodificacion::Utf8 ? l->utf8 : l->ansi;
                    cambiados += codigo == TCodificacion::Ansi && !l->cabe ? 1 : 0;
                }
                esperado.texto = antes.texto.substr(0, desde) + puesto + antes.texto.substr(hasta);
                esperado.codigo = soloAscii(esperado.texto) ? TCodificacion::Ansi : codigo;
                esperado.cambiados += cambiados;
                r = d.escribir(utf8);
                if (r == TResultado::Hecho) {
                    EXPECT_EQ(d.cursor(), desde + puesto.size());
                }
            } else if (que <= 5) {
                const std::size_t a = limiteAlAzar(d, rng);
                const std::size_t b = limiteAlAzar(d, rng);
                esperado.texto.erase(std::min(a, b), std::max(a, b) - std::min(a, b));
                if (soloAscii(esperado.texto)) {
                    esperado.codigo = TCodificacion::Ansi;
                }
                r = d.borrar(std::min(a, b), std::max(a, b));
            } else if (que == 6) {
                const std::size_t a = limiteAlAzar(d, rng);
                const std::size_t b = limiteAlAzar(d, rng);
                const std::size_t destino = limiteAlAzar(d, rng);
                const std::size_t desde = std::min(a, b);
                const std::size_t hasta = std::max(a, b);
                if (desde < hasta && (destino < desde || destino > hasta)) {
                    const std::string movido = antes.texto.substr(desde, hasta - desde);
                    std::string sin = antes.texto.substr(0, desde) + antes.texto.substr(hasta);
                    const std::size_t llegada = destino > hasta ? destino - movido.size() : destino;
                    esperado.texto = sin.insert(llegada, movido);
                }
                r = d.mover(desde, hasta, destino);
            } else if (que <= 8) {
                if (!atras.empty()) {
                    esperado = atras.back();
                }
                r = d.deshacer();
                if (r == TResultado::Hecho) {
                    atras.pop_back();
                    adelante.push_back(antes);
                }
            } else {
                if (!adelante.empty()) {
                    esperado = adelante.back();
                }
                r = d.rehacer();
                if (r == TResultado::Hecho) {
                    adelante.pop_back();
                    atras.push_back(antes);
                }
            }
            if (r == TResultado::Capacidad || r == TResultado::SinCambio) {
                // Refused: nothing changed, nothing counted, nothing switched.
                ASSERT_EQ(estadoDe(d), antes) << "step " << paso;
                continue;
            }
            ASSERT_EQ(r, TResultado::Hecho);
            if (que <= 6) {
                atras.push_back(antes);
                adelante.clear();
            }
            ASSERT_EQ(estadoDe(d).texto, esperado.texto) << "round " << ronda << " step " << paso;
            ASSERT_EQ(nombre(d.codificacion()), nombre(esperado.codigo))
                << "step " << paso << " op " << que << " before [" << antes.texto << "] "
                << nombre(antes.codigo);
            ASSERT_EQ(d.cambiados(), esperado.cambiados) << "step " << paso;
            ASSERT_LT(d.size(), d.capacidad());
        }
    }
}

// The units a screen reader counts, the slow way: decode the text from
// its start, a CR LF as one "\n", checking the index at every character.
void comprobarIndice(const TDocumento& d, const std::string& contexto) {
    const std::string texto = d.extraer(0, d.size());
    // Every character of a short text; of a long one, some thousands
    // spread over it, so that every block is asked about.
    const std::size_t cada = std::max<std::size_t>(1, texto.size() / 500);
    std::size_t u = 0;
    for (std::size_t p = 0, n = 0;; ++p) {
        const auto b = p < texto.size() ? static_cast<unsigned char>(texto[p]) : 0;
        const bool empieza =
            p == texto.size() || ((b & 0xC0) != 0x80 || d.codificacion() == TCodificacion::Ansi);
        const bool lfDeCrLf = b == '\n' && p > 0 && texto[p - 1] == '\r';
        if (empieza && !lfDeCrLf && (n++ % cada == 0 || p == texto.size())) {
            ASSERT_EQ(d.unidadesHasta(p), u) << contexto << " byte " << p;
            ASSERT_EQ(d.byteDeUnidad(u), p) << contexto << " unit " << u;
        }
        if (p == texto.size()) {
            break;
        }
        if (!lfDeCrLf && empieza) {
            u += d.codificacion() == TCodificacion::Utf8 && b >= 0xF0 ? 2 : 1;
        }
    }
}

TEST(Document, CharacterIndexAgreesWithDecodingTheWholeText) {
    std::mt19937 rng(7);
    const std::vector<std::string> trozos = {"a",    "\xC3\xB1", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                             "\r\n", " "};
    for (const bool largo : {false, true}) {
        TDocumento d;
        std::string inicial;
        // Long enough for several blocks of the index when `largo`.
        const int n = largo ? 90000 : 300;
        for (int i = 0; i < n; ++i) {
            inicial +=
                trozos[std::uniform_int_distribution<std::size_t>(0, trozos.size() - 1)(rng)];
        }
        d.ponerTexto(inicial);
        ASSERT_EQ(d.codificacion(), TCodificacion::Utf8);
        comprobarIndice(d, "fresh");
        for (int paso = 0; paso < (largo ? 12 : 60); ++paso) {
            // The index follows each edit without being built again.
            const std::size_t desde = limiteAlAzar(d, rng);
            const std::size_t hasta =
                std::min(d.size(), d.caracterSiguiente(d.caracterSiguiente(desde)));
            d.seleccionar(desde, paso % 3 == 0 ? hasta : desde);
            d.escribir(trozos[static_cast<std::size_t>(paso) % trozos.size()] + "\r\n\xC3\xA9");
            comprobarIndice(d, "step " + std::to_string(paso));
        }
    }
    TDocumento ansi;
    ansi.ponerTexto("a\xE9\r\nb\r\n\r\nc\x80");
    comprobarIndice(ansi, "Windows-1252");
}

// The encoding follows the memo's bytes as they are now, and the count is
// of characters as a person sees them.
TEST(Document, WhatIsTypedOrPastedFollowsTheMemosBytesNotItsHistory) {
    struct TCaso {
        const char* nombre;
        std::string inicial;
        std::vector<std::string> pasos; // "\b" is Backspace, "<" undo, ">" redo
        std::string bytes;
        TCodificacion codigo;
        int cambiados;
    };
    const std::vector<TCaso> casos = {
        {"an arrow into fresh ASCII turns UTF-8",
         "abc",
         {"\xE2\x86\x92"},
         "abc\xE2\x86\x92",
         TCodificacion::Utf8,
         0},
        {"a letter typed and erased leaves ASCII",
         "abc",
         {"\xC3\xA9", "\b", "\xE2\x86\x92"},
         "abc\xE2\x86\x92",
         TCodificacion::Utf8,
         0},
        {"a letter the code page has stays a byte",
         "abc",
         {"\xC3\xA9"},
         "abc\xE9",
         TCodificacion::Ansi,
         0},
        {"one ? per character as seen, composed first",
         "caf\xE9",
         {"\xE2\x86\x92 \xF0\x9F\x98\x80 \xD0\x94 \xF0\x9F\x87\xAA\xF0\x9F\x87\xB8 e\xCC\x81"},
         "caf\xE9? ? ? ? \xE9",
         TCodificacion::Ansi,
         4},
        {"undo takes the count back with the text",
         "caf\xE9",
         {"\xE2\x86\x92\xE2\x86\x92", "<"},
         "caf\xE9",
         TCodificacion::Ansi,
         0},
        {"redo brings it again",
         "caf\xE9",
         {"\xE2\x86\x92\xE2\x86\x92", "<", ">"},
         "caf\xE9??",
         TCodificacion::Ansi,
         2},
        {"undo of the switch gives Windows-1252 back",
         "abc",
         {"\xE2\x86\x92", "<"},
         "abc",
         TCodificacion::Ansi,
         0},
        {"a UTF-8 memo keeps what it is given",
         "\xC3\xB1",
         {"\xE2\x86\x92\r\xE2\x80\xA8x"},
         "\xC3\xB1\xE2\x86\x92\r\n\r\nx",
         TCodificacion::Utf8,
         0},
        {"a character 0 cannot go in",
         "ab",
         {std::string("x\0y", 3)},
         "abx?y",
         TCodificacion::Ansi,
         1},
    };
    for (const TCaso& caso : casos) {
        TDocumento d;
        d.ponerTexto(caso.inicial);
        d.ponerCursor(d.size());
        for (const std::string& paso : caso.pasos) {
            if (paso == "\b") {
                d.borrar(d.caracterAnterior(d.cursor()), d.cursor());
            } else if (paso == "<") {
                d.deshacer();
            } else if (paso == ">") {
                d.rehacer();
            } else {
                d.escribir(paso);
            }
        }
        EXPECT_EQ(d.extraer(0, d.size()), caso.bytes) << caso.nombre;
        EXPECT_EQ(nombre(d.codificacion()), nombre(caso.codigo)) << caso.nombre;
        EXPECT_EQ(d.cambiados(), caso.cambiados) << caso.nombre;
    }
}

TEST(Document, AnEditPastTheCapacityChangesNothingCountsNothingSwitchesNothing) {
    TDocumento ansi(10);
    ansi.ponerTexto("abcdefg\xE9");
    ansi.ponerCursor(ansi.size());
    EXPECT_EQ(ansi.escribir("\xE2\x86\x92\xE2\x86\x92"), TResultado::Capacidad);
    EXPECT_EQ(ansi.extraer(0, ansi.size()), "abcdefg\xE9");
    EXPECT_EQ(ansi.cambiados(), 0);
    EXPECT_FALSE(ansi.puedeDeshacer());

    TDocumento ascii(10);
    ascii.ponerTexto("abcdefg");
    ascii.ponerCursor(ascii.size());
    EXPECT_EQ(ascii.escribir("\xE2\x86\x92"), TResultado::Capacidad);
    EXPECT_EQ(ascii.codificacion(), TCodificacion::Ansi);
    EXPECT_EQ(ascii.escribir("yz"), TResultado::Hecho);
    EXPECT_EQ(ascii.escribir("\r\n"), TResultado::Capacidad);
    EXPECT_EQ(ascii.extraer(0, ascii.size()), "abcdefgyz");
    EXPECT_EQ(ascii.agregarAlFinal("k"), TResultado::Capacidad);

    TDocumento lectura;
    lectura.ponerTexto("uno");
    lectura.ponerSoloLectura(true);
    EXPECT_EQ(lectura.escribir("x"), TResultado::SoloLectura);
    EXPECT_EQ(lectura.extraer(0, lectura.size()), "uno");
}

TEST(Document, AMoveIsOneUndoStepAndTheMarksFollowEveryEdit) {
    TDocumento d;
    d.ponerTexto("uno dos tres");
    const TMarca tres(d, 8);
    EXPECT_EQ(d.mover(0, 4, d.size()), TResultado::Hecho);
    EXPECT_EQ(d.extraer(0, d.size()), "dos tresuno ");
    EXPECT_EQ(d.inicioDeSeleccion(), 8u);
    EXPECT_EQ(d.finDeSeleccion(), 12u);
    EXPECT_EQ(tres.posicion(), 4u);
    d.deshacer();
    EXPECT_EQ(d.extraer(0, d.size()), "uno dos tres");
    EXPECT_EQ(tres.posicion(), 8u);

    // A mark inside what goes lands where it went; one after it moves by
    // what changed; typing puts the caret after what was typed.
    d.ponerCursor(4);
    d.seleccionar(4, 8);
    d.escribir("\xC3\xA1");
    EXPECT_EQ(tres.posicion(), 5u);
    EXPECT_EQ(d.cursor(), 5u);
    d.ponerCursor(1);
    d.escribir("\xE2\x86\x92");
    EXPECT_EQ(d.codificacion(), TCodificacion::Ansi);
    EXPECT_EQ(tres.posicion(), 6u);
}

// A mark leaves its document when it goes, and one that outlives its
// document stays where it was.
TEST(Document, AMarkLeavesWhenDestroyedAndOutlivesItsDocument) {
    auto d = std::make_unique<TDocumento>();
    d->ponerTexto("uno dos");
    auto corta = std::make_unique<TMarca>(*d, 4);
    const TMarca larga(*d, 100);
    EXPECT_EQ(larga.posicion(), 7u);
    corta.reset();
    d->ponerCursor(0);
    d->escribir("x");
    EXPECT_EQ(larga.posicion(), 8u);
    TMarca sola(*d, 2);
    d->ponerTexto("otro");
    EXPECT_EQ(sola.posicion(), 0u);
    sola.mover(3);
    d.reset();
    sola.mover(50);
    EXPECT_EQ(sola.posicion(), 50u);
    EXPECT_EQ(larga.posicion(), 0u);
}

TEST(Document, TypingUndoesAWordAtATime) {
    TDocumento d;
    for (const char* tecla : {"h", "o", "l", "a", " ", "t", "u"}) {
        d.escribir(tecla, true);
    }
    // The blank and the word after it go together, the word before apart.
    d.deshacer();
    EXPECT_EQ(d.extraer(0, d.size()), "hola");
    d.deshacer();
    EXPECT_EQ(d.extraer(0, d.size()), "");
    d.rehacer();
    d.escribir("!");
    EXPECT_FALSE(d.puedeRehacer());
}

// What one watcher heard, as words: "cambio 1+x" (where, and what came),
// "todo", "estado", "cursor".
class TOido : public TObservadorDeDocumento {
public:
    std::vector<std::string> oido;
    std::function<void()> alOir;

    void alCambiar(const TDocumento& /*d*/, const TCambio& cambio) override {
        oir("cambio " + std::to_string(cambio.desde) + "+" + std::string(cambio.puesto));
    }
    void alCambiarTodo(const TDocumento& /*d*/) override { oir("todo"); }
    void alCambiarEstado(const TDocumento& /*d*/) override { oir("estado"); }
    void alMoverCursor(const TDocumento& /*d*/) override { oir("cursor"); }

private:
    void oir(std::string que) {
        oido.push_back(std::move(que));
        if (alOir) {
            alOir();
        }
    }
};

TEST(Document, EveryWatcherHearsEachChangeUntilItLeavesEvenWhileHearing) {
    TDocumento d;
    TOido uno;
    TOido otro;
    d.agregarObservador(uno);
    d.agregarObservador(otro);
    d.agregarObservador(uno); // once is enough
    d.ponerTexto("ab");
    d.ponerCursor(1);
    d.escribir("x");
    const std::vector<std::string> todo = {"todo", "cursor", "cambio 1+x", "cursor"};
    EXPECT_EQ(uno.oido, todo);
    EXPECT_EQ(otro.oido, todo);

    // The first to hear takes the other away, and itself: the rest of
    // that notice reaches neither, and nothing after it.
    uno.oido.clear();
    otro.oido.clear();
    uno.alOir = [&] {
        d.quitarObservador(otro);
        d.quitarObservador(uno);
    };
    d.escribir("y");
    EXPECT_EQ(uno.oido, std::vector<std::string>{"cambio 2+y"});
    EXPECT_TRUE(otro.oido.empty());
    d.escribir("z");
    EXPECT_EQ(uno.oido.size(), 1U);
    EXPECT_EQ(d.extraer(0, d.size()), "axyzb");
}

// Lines made ready away from the document (a run's translation) go in as
// their bytes would, though nothing looks at them again: the same text,
// line index, encoding, undo history and notices, after ASCII, UTF-8 and
// Windows-1252 texts and behind a text that ends inside a line.
TEST(Document, LinesMadeReadyGoInAsTheirBytesWouldBehindAnyText) {
    const struct {
        const char* antes;
        const char* lineas;
    } casos[] = {
        {"", "a\r\nb\r\n"},
        {"uno\r\ndos\r\n", "tres\r\ncuatro\r\n"},
        {"abc\r\n", "d\xC3\xA9\r\n\r\nf\r\n"},
        {"\xC3\xA9\r\n", "\xE9\r\n"},
        {"\xE9\r\n", "\xC3\xA9\r\n"},
        {"\xC3\xA9\r\n", "x\r\n"},
        {"sin salto", "x\r\ny\r\n"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.antes + std::string(" + ") + caso.lineas);
        TDocumento comoBytes;
        TDocumento listo;
        TOido oidoBytes;
        TOido oidoListo;
        for (auto [d, oido] : {std::pair{&comoBytes, &oidoBytes}, std::pair{&listo, &oidoListo}}) {
            d->ponerTexto(caso.antes);
            d->ponerCursor(0);
            d->escribir("k"); // a step to undo, which a change of encoding forgets
            d->agregarObservador(*oido);
        }
        agregarLineas(comoBytes, std::string(caso.lineas));
        agregarLineas(listo, TDocumento::preparar(caso.lineas));
        EXPECT_EQ(estadoDe(listo), estadoDe(comoBytes));
        EXPECT_EQ(listo.puedeDeshacer(), comoBytes.puedeDeshacer());
        EXPECT_EQ(oidoListo.oido, oidoBytes.oido);
        const TTextoEnBytes& a = listo.texto();
        const TTextoEnBytes& b = comoBytes.texto();
        ASSERT_EQ(a.lineas(), b.lineas());
        for (std::size_t i = 0; i < a.lineas(); ++i) {
            EXPECT_EQ(a.inicioDeLinea(i), b.inicioDeLinea(i)) << "line " << i;
        }
        // And an edit after them finds its lines where the bytes are.
        listo.ponerCursor(listo.size());
        comoBytes.ponerCursor(comoBytes.size());
        listo.escribir("\r\nz");
        comoBytes.escribir("\r\nz");
        EXPECT_EQ(listo.texto().lineaDe(listo.size()), comoBytes.texto().lineaDe(comoBytes.size()));
    }
}

#if defined(TARVEX_MALLOC_DE_GLIBC)
// A text that goes gives its memory back, whatever replaces it: an empty
// text too, as "Limpiar" leaves, which a std::string would otherwise keep
// the old block for. (glibc serves blocks this large straight from the
// system, so what it holds is what the program holds.)
TEST(Document, ATextReplacedByAShorterOneGivesItsMemoryBack) {
    constexpr std::size_t kLargo = std::size_t{64} << 20;
    for (const std::size_t largo : {0, 5, 100}) {
        const std::string nuevo(largo, 'x');
        SCOPED_TRACE(nuevo.size());
        const std::size_t antes = mallinfo2().hblkhd;
        TDocumento d;
        d.ponerTexto(std::string(kLargo, 'a'));
        ASSERT_GE(mallinfo2().hblkhd, antes + kLargo);
        d.ponerTexto(std::string(nuevo));
        EXPECT_LT(mallinfo2().hblkhd, antes + kLargo / 2);
    }
}
#endif

} // namespace
} // namespace tarvex::core
