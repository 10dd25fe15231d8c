// The key field keeps the key to itself: every way of putting text in ends
// in the field's own bytes, the line edit holds only password characters
// (what it tells screen readers is heard in RealWindowReaderCheck.sh), and
// once a run is over and the field is emptied no copy of the key is left
// anywhere in the process.
#include "tests/apoyo/VentanaPrincipal.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/mman.h>
#include <tuple>
#include <unistd.h>

namespace tarvex {
namespace {

class KeyField : public test::VentanaPrincipal {
protected:
    void SetUp() override { form1.SpeedButton1Click(); }
};

TEST_F(KeyField, EveryWayInEndsInTheFieldAndTheLineEditHoldsOnlyStars) {
    vcl::TEdit& campo = Edit2();
    const std::function<void()> pasos[] = {
        [&] { QTest::keyClicks(&campo, "12"); },
        [&] {
            QTest::keyClick(&campo, Qt::Key_Left);
            QTest::keyClick(&campo, '3');
        },
        [&] {
            QApplication::clipboard()->setText(QStringLiteral("45\nno"));
            QTest::keyClick(&campo, Qt::Key_V, Qt::ControlModifier);
        },
        [&] { QTest::keyClick(&campo, Qt::Key_Backspace); },
        [&] {
            QTest::keyClick(&campo, Qt::Key_Home);
            QTest::keyClick(&campo, Qt::Key_Delete);
        },
        [&] {
            QTest::keyClick(&campo, Qt::Key_End);
            QTest::keyClick(&campo, Qt::Key_Left, Qt::ShiftModifier);
            QKeyEvent euro(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\xE2\x82\xAC"));
            QApplication::sendEvent(&campo, &euro);
        },
        [&] {
            QInputMethodEvent escrito;
            escrito.setCommitString(QString::fromUtf8("7\xE2\x86\x92"));
            QApplication::sendEvent(&campo, &escrito);
        },
        [&] {
            QMimeData datos;
            datos.setText(QStringLiteral("8"));
            const QPoint alPrincipio(campo.contentsRect().left() + 1, campo.height() / 2);
            QDragEnterEvent entrar(alPrincipio, Qt::CopyAction, &datos, Qt::LeftButton,
                                   Qt::NoModifier);
            QApplication::sendEvent(&campo, &entrar);
            QDropEvent caer(alPrincipio, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&campo, &caer);
        },
        [&] {
            // The field's own menu, "Paste".
            QApplication::clipboard()->setText(QStringLiteral("6"));
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                   campo.mapToGlobal(QPoint(1, 1)));
            QApplication::sendEvent(&campo, &menu);
            for (QMenu* abierto : campo.findChildren<QMenu*>()) {
                for (QAction* accion : abierto->actions()) {
                    if (accion->text().startsWith(QLineEdit::tr("&Paste"))) {
                        accion->trigger();
                    }
                }
                abierto->close();
            }
        },
        [&] {
            QTest::keyClick(&campo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(&campo, Qt::Key_Backspace);
        },
    };
    const char* const esperados[] = {"12",
                                     "132",
                                     "13452",
                                     "1342",
                                     "342",
                                     "34\x80",
                                     "34\x80"
                                     "7?",
                                     "834\x80"
                                     "7?",
                                     "8634\x80"
                                     "7?",
                                     ""};
    for (std::size_t i = 0; i < std::size(pasos); ++i) {
        SCOPED_TRACE(i);
        pasos[i]();
        EXPECT_EQ(campo.Text(), esperados[i]);
        EXPECT_EQ(campo.text(), QString(static_cast<qsizetype>(campo.Text().size()), u'*'));
    }
    EXPECT_EQ(campo.cambiados(), 1); // "→" has no byte in the code page
}

// Cut and copy, by any of their keys, neither put the key anywhere nor take
// it from the field: a cut that copies nothing would only lose it.
TEST_F(KeyField, CutAndCopyLeaveTheKeyWhereItIsAndTheClipboardAsItWas) {
    vcl::TEdit& campo = Edit2();
    campo.SetText("4721");
    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers con;
    } atajos[] = {{Qt::Key_X, Qt::ControlModifier},
                  {Qt::Key_C, Qt::ControlModifier},
                  {Qt::Key_Delete, Qt::ShiftModifier},
                  {Qt::Key_Insert, Qt::ControlModifier}};
    for (const auto& atajo : atajos) {
        QApplication::clipboard()->setText(QStringLiteral("antes"));
        campo.selectAll();
        QTest::keyClick(&campo, atajo.tecla, atajo.con);
        EXPECT_EQ(campo.Text(), "4721");
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("antes"));
    }
}

// The two modes go by all four arrows, as on Windows: Down and Right to the
// next, Up and Left to the one before, each taking the focus and checked.
TEST_F(KeyField, EveryArrowMovesBetweenTheModes) {
    auto* uno = test::control<QRadioButton>(form1, "RadioButton3");
    auto* dos = test::control<QRadioButton>(form1, "RadioButton4");
    form1.show();
    form1.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form1));
    for (const auto& [tecla, desde, hasta] :
         {std::tuple{Qt::Key_Down, uno, dos}, std::tuple{Qt::Key_Up, dos, uno},
          std::tuple{Qt::Key_Right, uno, dos}, std::tuple{Qt::Key_Left, dos, uno}}) {
        desde->setChecked(true);
        desde->setFocus();
        QTest::keyClick(desde, tecla);
        EXPECT_TRUE(hasta->isChecked()) << tecla;
        EXPECT_EQ(QApplication::focusWidget(), hasta) << tecla;
    }
}

// The bytes of the process where `buscado` stands, found by reading its
// own memory, leaving out the two blocks the search itself uses.
std::vector<std::uintptr_t> dondeEsta(std::string_view buscado, const char* propio, char* trozo,
                                      std::size_t largoTrozo) {
    std::vector<std::uintptr_t> hallados;
    std::ifstream mapas("/proc/self/maps");
    const int memoria = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    for (std::string linea; std::getline(mapas, linea);) {
        std::istringstream campos(linea);
        std::string tramo;
        std::string permisos;
        campos >> tramo >> permisos;
        if (permisos.empty() || permisos[0] != 'r' || linea.find("[vvar") != std::string::npos) {
            continue;
        }
        const std::uintptr_t inicio = std::stoull(tramo, nullptr, 16);
        const std::uintptr_t fin = std::stoull(tramo.substr(tramo.find('-') + 1), nullptr, 16);
        // A sanitizer's shadow reserves terabytes that hold no data.
        if (fin - inicio > (std::uintptr_t{1} << 32)) {
            continue;
        }
        for (std::uintptr_t en = inicio; en < fin;) {
            const std::size_t pedir = std::min<std::uintptr_t>(largoTrozo, fin - en);
            const ssize_t n = ::pread(memoria, trozo, pedir, static_cast<off_t>(en));
            if (n <= 0) {
                break;
            }
            const std::string_view leido(trozo, static_cast<std::size_t>(n));
            for (std::size_t i = leido.find(buscado); i != std::string_view::npos;
                 i = leido.find(buscado, i + 1)) {
                const std::uintptr_t donde = en + i;
                const auto dentro = [donde](const char* bloque, std::size_t largo) {
                    const auto b = reinterpret_cast<std::uintptr_t>(bloque);
                    return donde >= b && donde < b + largo;
                };
                if (!dentro(propio, buscado.size()) && !dentro(trozo, largoTrozo)) {
                    hallados.push_back(donde);
                }
            }
            // Overlapping, so that a copy across two reads is seen.
            en += static_cast<std::size_t>(n) > buscado.size()
                      ? static_cast<std::size_t>(n) - buscado.size() + 1
                      : static_cast<std::size_t>(n);
        }
    }
    ::close(memoria);
    return hallados;
}

TEST_F(KeyField, AfterARunAndAnOpenNoCopyOfTheKeyIsLeftInTheProcess) {
    // The key is made here digit by digit and typed a key at a time, so
    // that the test holds it whole only where the search looks from.
    constexpr std::size_t kLargo = 24;
    std::mt19937 azar(std::random_device{}());
    std::vector<int> digitos(kLargo);
    std::generate(digitos.begin(), digitos.end(), [&] { return static_cast<int>(azar() % 10); });
    escribir(ruta("carta.txt"), "Querido amigo:\r\nTe escribo desde Madrid.\r\n");
    abrir(ruta("carta.txt"));
    form1.SpeedButton1Click();
    for (const int d : digitos) {
        QTest::keyClick(&Edit2(), static_cast<char>('0' + d));
    }
    QTest::keyClick(&Edit2(), Qt::Key_Return);
    esperarLibre();
    ASSERT_FALSE(Memo2().Text().empty());
    abrir(ruta("carta.txt")); // which empties the key field
    ASSERT_TRUE(Edit2().Text().empty());

    const std::size_t kPagina = 1 << 20;
    auto* bloque = static_cast<char*>(
        ::mmap(nullptr, 2 * kPagina, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(bloque, MAP_FAILED);
    char* buscado = bloque + kPagina;
    for (const bool utf16 : {false, true}) {
        SCOPED_TRACE(utf16 ? "UTF-16" : "ASCII");
        std::size_t largo = 0;
        for (const int d : digitos) {
            buscado[largo++] = static_cast<char>('0' + d);
            if (utf16) {
                buscado[largo++] = '\0';
            }
        }
        EXPECT_EQ(dondeEsta(std::string_view(buscado, largo), buscado, bloque, kPagina).size(), 0U);
    }
    std::memset(bloque, 0, 2 * kPagina);
    ::munmap(bloque, 2 * kPagina);
}

} // namespace
} // namespace tarvex
