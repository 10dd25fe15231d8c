// The main window's big steps on generated text, each printed beside what
// reading the same file (cat to /dev/null, and tarvex-limite into one
// buffer) and translating it with tarvex-cli cost in the same run, each
// program after the same memory was touched and given back:
//   open:  file to source memo, painted
//   run:   Enter to a filled translation memo, painted
//   save:  ".cod" written, beside writing the same bytes the same way
//   peak:  memory an open plus a run take, beside the text's size
//   reopen: open, run, "Limpiar" and open again: what stays once the
//          translation is cleared, and the second open's peak beside the
//          first's
//   type:  the slowest of some keystrokes far apart in the memo, painted
//   reader: the slowest keystroke or caret move at the end of the text as
//          UTF-8, with a screen reader listening, painted
//   jump:  the slower of Ctrl+End and Ctrl+Home, painted
//   freeze: the longest the window goes without handling an event posted
//          every 20 ms (a timer's), through each step a user takes: open,
//          Ctrl+End, typing, run, save, "Limpiar", and an open with the
//          key and Enter typed ahead, given back once it is in
// on 128 MiB of short lines, and some of them on one 16 MiB line; the
// freeze also on 400 MiB and on what a memo holds.
//
// Every measurement runs in a child process of its own, so that peak memory
// and caches are its own; the child prints what it measured.
#include "app/Aplicacion.h"
#include "bench/TextoEspanol.h"
#include "core/Sistema.h"
#include "forms/Master.h"
#include "memo/Memo.h"
#include "rtl/Archivos.h"
#include "trabajo/Ocupacion.h"
#include "vcl/Dialogs.h"
#include "vcl/Edit.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace tarvex;

const char* const kClave = "4721";

// Answers every file dialog with one name.
class DialogoFijo : public vcl::TDialogos {
public:
    explicit DialogoFijo(QString nombre) : nombre_(std::move(nombre)) { instalar(this); }
    ~DialogoFijo() override { instalar(nullptr); }
    bool ejecutar(vcl::TFileDialog& d, QWidget*) override {
        d.FileName = nombre_;
        return true;
    }
    void error(QWidget*, const QString&, const QString& texto) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(texto));
        huboError = true;
    }
    // A step that ended in an error box measured something else.
    static inline bool huboError = false;
    bool preguntar(QWidget*, const QString&, const QString&) override { return true; }
    void informar(QWidget*, const QString&, const QString&, bool) override {}

private:
    QString nombre_;
};

template <typename F> double segundos(F&& hacer) {
    QElapsedTimer reloj;
    reloj.start();
    hacer();
    return static_cast<double>(reloj.nsecsElapsed()) / 1e9;
}

memo::TMemo& memo(forms::TForm1& form1, const char* nombre) {
    return *form1.findChild<memo::TMemo*>(QString::fromLatin1(nombre));
}

// The command's work, to the end of its continuation.
void esperarLibre(forms::TForm1& form1) {
    while (form1.ocupacion().ocupada()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void abrirEn(forms::TForm1& form1, const QString& archivo) {
    DialogoFijo dialogo(archivo);
    form1.Codificar1Click();
    esperarLibre(form1);
    memo(form1, "Memo1").repaint();
}

void traducirEn(forms::TForm1& form1) {
    form1.findChild<vcl::TEdit*>(QStringLiteral("Edit2"))->SetText(kClave);
    form1.Edit2KeyDown(vcl::VK_RETURN, {});
    esperarLibre(form1);
    memo(form1, "Memo2").repaint();
}

// The translation saved as `nombre` plus ".cod", to the end of the work.
void guardarEn(forms::TForm1& form1, const QString& nombre) {
    DialogoFijo dialogo(nombre);
    form1.GuardarArchivoCodificado1Click();
    esperarLibre(form1);
}

void pulsar(QWidget& w, Qt::Key tecla, Qt::KeyboardModifiers mod, const QString& texto = {}) {
    QKeyEvent pulsada(QEvent::KeyPress, tecla, mod, texto);
    QApplication::sendEvent(&w, &pulsada);
    w.repaint();
}

// A key pressed and let go, posted as the window system would queue it.
void teclear(QWidget& w, Qt::Key tecla, const QString& texto) {
    QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, tecla, Qt::NoModifier, texto));
    QCoreApplication::postEvent(&w,
                                new QKeyEvent(QEvent::KeyRelease, tecla, Qt::NoModifier, texto));
}

// The longest the window goes without handling a timer's event posted
// every 20 ms, through one step.
class TLatido {
public:
    TLatido() {
        latido_.setInterval(20);
        QObject::connect(&latido_, &QTimer::timeout, [this] { marcar(); });
        latido_.start();
        reloj_.start();
    }
    template <typename F> double peorEn(F&& hacer) {
        peor_ = 0;
        ultimo_ = reloj_.nsecsElapsed();
        hacer();
        marcar();
        return static_cast<double>(peor_) / 1e9;
    }

private:
    void marcar() {
        peor_ = std::max(peor_, reloj_.nsecsElapsed() - ultimo_);
        ultimo_ = reloj_.nsecsElapsed();
    }
    QTimer latido_;
    QElapsedTimer reloj_;
    qint64 ultimo_ = 0;
    qint64 peor_ = 0;
};

long residenteKiB() {
    long paginas = 0;
    long residentes = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &paginas, &residentes) != 2) {
            residentes = 0;
        }
        std::fclose(f);
    }
    return residentes * (sysconf(_SC_PAGESIZE) / 1024);
}

// The peak since the last `olvidarPico`, in KiB.
long picoDesdeKiB() {
    long pico = 0;
    std::ifstream estado("/proc/self/status");
    for (std::string linea; std::getline(estado, linea);) {
        if (linea.rfind("VmHWM:", 0) == 0) {
            pico = std::stol(linea.substr(6));
        }
    }
    return pico;
}

void olvidarPico() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// One measurement, in this (child) process; prints seconds or KiB.
int escenario(const std::string& nombre, const QString& archivo) {
    forms::TForm1 form1;
    form1.resize(802, 601);
    form1.show();
    QApplication::processEvents();
    if (nombre == "open") {
        std::printf("%.6f\n", segundos([&] { abrirEn(form1, archivo); }));
    } else if (nombre == "run") {
        abrirEn(form1, archivo);
        std::printf("%.6f\n", segundos([&] { traducirEn(form1); }));
    } else if (nombre == "save") {
        abrirEn(form1, archivo);
        traducirEn(form1);
        // A new file, as the copy it is held beside.
        QFile::remove(archivo + QStringLiteral(".salida.cod"));
        std::printf("%.6f\n",
                    segundos([&] { guardarEn(form1, archivo + QStringLiteral(".salida")); }));
    } else if (nombre == "save-bytes") {
        abrirEn(form1, archivo);
        traducirEn(form1);
        const std::string bytes(memo(form1, "Memo2").Text());
        std::printf("%.6f\n", segundos([&] {
                        rtl::guardarArchivo(archivo + QStringLiteral(".salida.cod"), bytes);
                    }));
    } else if (nombre == "peak-open") {
        // From the window as it stands: what the process held before it
        // was started (a fork keeps its parent's peak) does not count.
        const long antes = residenteKiB();
        olvidarPico();
        abrirEn(form1, archivo);
        std::printf("%ld\n", picoDesdeKiB() - antes);
    } else if (nombre == "peak") {
        const long antes = residenteKiB();
        olvidarPico();
        abrirEn(form1, archivo);
        traducirEn(form1);
        std::printf("%ld\n", picoDesdeKiB() - antes);
    } else if (nombre == "reopen") {
        // Each open's rise above what the window held before it, and what
        // "Limpiar" leaves beyond the source memo's own text.
        const long antes = residenteKiB();
        olvidarPico();
        abrirEn(form1, archivo);
        const long primera = picoDesdeKiB() - antes;
        const long conFuente = residenteKiB();
        traducirEn(form1);
        form1.Borrartodo1Click();
        const long limpio = residenteKiB();
        olvidarPico();
        abrirEn(form1, archivo);
        const long segunda = picoDesdeKiB() - limpio;
        std::printf("%ld %ld %ld\n", primera, segunda, limpio - conFuente);
    } else if (nombre == "type") {
        abrirEn(form1, archivo);
        memo::TMemo& m = memo(form1, "Memo1");
        double peor = 0;
        const std::size_t total = m.Text().size();
        for (std::size_t i = 0; i < 8; ++i) {
            m.ponerCursor(i % 2 == 0 ? total / 2 + i : total / 8 + i);
            peor = std::max(
                peor, segundos([&] { pulsar(m, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")); }));
        }
        std::printf("%.6f\n", peor);
    } else if (nombre == "reader") {
        // The same text as UTF-8, with a screen reader listening: the
        // slowest of some keystrokes and caret moves at its end.
        std::string texto = bench::comoUtf8(
            core::TArchivoDeTexto(archivo.toStdString()).leerTodo(memo::TMemo::kCapacidad, 0));
        memo::TMemo& m = memo(form1, "Memo1");
        m.SetText(std::move(texto));
        QAccessible::setActive(true);
        QAccessible::queryAccessibleInterface(&m);
        pulsar(m, Qt::Key_End, Qt::ControlModifier);
        double peor = 0;
        for (int i = 0; i < 8; ++i) {
            peor = std::max(peor, segundos([&] {
                                pulsar(m, Qt::Key_A, Qt::NoModifier, QStringLiteral("\u00f1"));
                            }));
            peor = std::max(peor, segundos([&] { pulsar(m, Qt::Key_Left, Qt::NoModifier); }));
        }
        std::printf("%.6f\n", peor);
    } else if (nombre == "freeze") {
        // Each step's longest wait, in the order a user takes them.
        TLatido latido;
        memo::TMemo& m = memo(form1, "Memo1");
        const double abrir = latido.peorEn([&] { abrirEn(form1, archivo); });
        const double fin = latido.peorEn([&] { pulsar(m, Qt::Key_End, Qt::ControlModifier); });
        const double teclas = latido.peorEn([&] {
            for (int i = 0; i < 8; ++i) {
                pulsar(m, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            }
        });
        const double traducir = latido.peorEn([&] { traducirEn(form1); });
        const double guardar =
            latido.peorEn([&] { guardarEn(form1, archivo + QStringLiteral(".salida")); });
        const double limpiar = latido.peorEn([&] {
            form1.Borrartodo1Click();
            memo(form1, "Memo2").repaint();
        });
        // The key and Enter typed while the file is read: kept, and given
        // back once it is in, where the Enter starts the run.
        const double adelantado = latido.peorEn([&] {
            DialogoFijo dialogo(archivo);
            form1.Codificar1Click();
            auto* clave = form1.findChild<vcl::TEdit*>(QStringLiteral("Edit2"));
            for (const char* c = kClave; *c != 0; ++c) {
                teclear(*clave, static_cast<Qt::Key>(*c), QString(QLatin1Char(*c)));
            }
            teclear(*clave, Qt::Key_Return, QStringLiteral("\r"));
            while (form1.ocupacion().ocupada() || memo(form1, "Memo2").documento().size() == 0) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            memo(form1, "Memo2").repaint();
        });
        std::printf("%.6f %.6f %.6f %.6f %.6f %.6f %.6f\n", abrir, fin, teclas, traducir, guardar,
                    limpiar, adelantado);
    } else if (nombre == "jump") {
        abrirEn(form1, archivo);
        memo::TMemo& m = memo(form1, "Memo1");
        const double fin = segundos([&] { pulsar(m, Qt::Key_End, Qt::ControlModifier); });
        const double inicio = segundos([&] { pulsar(m, Qt::Key_Home, Qt::ControlModifier); });
        std::printf("%.6f\n", std::max(fin, inicio));
    } else {
        return 2;
    }
    return DialogoFijo::huboError ? 3 : 0;
}

// Short lines, or one long line, in Windows-1252 or in UTF-8.
QString archivoDePrueba(int mib, bool unaLinea, bool utf8) {
    const QString ruta = QStandardPaths::writableLocation(QStandardPaths::TempLocation) +
                         QStringLiteral("/tarvex-bench-%1MiB%2%3.txt")
                             .arg(mib)
                             .arg(unaLinea ? QStringLiteral("-una-linea") : QString())
                             .arg(utf8 ? QStringLiteral("-utf8") : QString());
    // Just under the size asked for, so that 1 GiB stays within what a
    // memo holds. A file left by an earlier run is used as it is: making
    // 1 GiB of text again would churn the memory the measured children
    // then take.
    const qint64 tamano = (qint64{mib} << 20) - 256;
    if (const qint64 hay = QFile(ruta).size(); hay >= tamano && hay < tamano + 256) {
        return ruta;
    }
    std::string texto =
        bench::textoEspanol(static_cast<std::size_t>(tamano), unaLinea ? " " : "\r\n");
    if (utf8) {
        // Cut to the same size.
        texto = bench::comoUtf8(texto, texto.size());
    }
    std::ofstream(ruta.toStdString(), std::ios::binary) << texto;
    return ruta;
}

// Touches and gives back as much memory as a step over `archivo` takes (a
// text, its translation and room), in large pages, before each measured
// program: on a virtual machine the first touch of memory the host has
// taken back costs many times a reuse, and whichever program came first
// after a pause would pay it for the other.
// TARVEX_BENCH_FRIO=1 leaves it out, to measure as a user's fresh start
// meets the memory.
void calentarMemoria(const QString& archivo) {
    if (qEnvironmentVariableIntValue("TARVEX_BENCH_FRIO") != 0) {
        return;
    }
    const auto largo =
        static_cast<std::size_t>(QFile(archivo).size()) * 2 + (std::size_t{64} << 20);
    const std::unique_ptr<char[]> memoria(new char[largo]);
    core::sistema::pedirPaginasGrandes(memoria.get(), largo);
    for (std::size_t i = 0; i < largo; i += 4096) {
        memoria[i] = 1;
    }
    benchmark::DoNotOptimize(memoria.get());
}

// What the scenario printed: one figure, or several apart.
std::vector<double> cifrasEnHijo(const char* nombre, const QString& archivo) {
    calentarMemoria(archivo);
    QProcess hijo;
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--escenario"), QString::fromLatin1(nombre), archivo});
    hijo.waitForFinished(-1);
    std::vector<double> cifras;
    if (hijo.exitStatus() != QProcess::NormalExit || hijo.exitCode() != 0) {
        return cifras; // none: the step failed
    }
    for (const QByteArray& c : hijo.readAllStandardOutput().simplified().split(' ')) {
        cifras.push_back(c.toDouble());
    }
    return cifras;
}

// Not a number when the step failed.
double enHijo(const char* nombre, const QString& archivo) {
    const std::vector<double> cifras = cifrasEnHijo(nombre, archivo);
    return cifras.empty() ? std::nan("") : cifras.front();
}

// What reading the file costs, and translating it with the command-line
// tool, to /dev/null.
double programa(const QString& nombre, const QStringList& argumentos) {
    calentarMemoria(argumentos.back());
    QProcess hijo;
    hijo.setStandardOutputFile(QProcess::nullDevice());
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("TARVEX_BENCH_CLAVE"), QString::fromLatin1(kClave));
    hijo.setProcessEnvironment(entorno);
    return segundos([&] {
        hijo.start(nombre, argumentos);
        hijo.waitForFinished(-1);
    });
}

void Paso(benchmark::State& state, const char* paso) {
    const int mib = static_cast<int>(state.range(0));
    const QString archivo = archivoDePrueba(mib, state.range(1) != 0, state.range(2) != 0);
    const bool memoria = std::string(paso).starts_with("peak");
    if (std::string(paso) == "reopen") {
        for (auto _ : state) {
            const std::vector<double> c = cifrasEnHijo(paso, archivo);
            if (c.size() < 3) {
                state.SkipWithError("the step failed");
                break;
            }
            state.SetIterationTime(1e-9);
            state.counters["first_MiB"] = c.at(0) / 1024;
            state.counters["second_MiB"] = c.at(1) / 1024;
            state.counters["second_x_first"] = c.at(1) / c.at(0);
            state.counters["kept_MiB"] = c.at(2) / 1024;
        }
        return;
    }
    if (std::string(paso) == "freeze") {
        static const char* const kPasos[] = {"open_ms", "end_ms",   "type_ms", "run_ms",
                                             "save_ms", "clear_ms", "ahead_ms"};
        for (auto _ : state) {
            const std::vector<double> c = cifrasEnHijo(paso, archivo);
            if (c.size() < std::size(kPasos)) {
                state.SkipWithError("the step failed");
                break;
            }
            state.SetIterationTime(*std::max_element(c.begin(), c.end()));
            for (std::size_t i = 0; i < std::size(kPasos); ++i) {
                state.counters[kPasos[i]] = c[i] * 1000;
            }
        }
        return;
    }
    for (auto _ : state) {
        const double valor = enHijo(paso, archivo);
        if (std::isnan(valor)) {
            state.SkipWithError("the step failed");
            break;
        }
        state.SetIterationTime(memoria ? 1e-9 : valor);
        if (memoria) {
            state.counters["MiB"] = valor / 1024;
            state.counters["x_text"] = valor / 1024 / mib;
            if (std::string(paso) == "peak") {
                // Beside the text and its translation, which is as long.
                state.counters["x_both"] = valor / 1024 / (2.0 * mib);
            }
        } else {
            state.counters["s"] = valor;
        }
        if (std::string(paso) == "save") {
            state.counters["write_s"] = enHijo("save-bytes", archivo);
            state.counters["x_write"] = valor / state.counters["write_s"];
            // What a user would do by hand with the same bytes: copy the
            // saved file to a new one and sync it.
            const QString guardado = archivo + QStringLiteral(".salida.cod");
            const QString copia = archivo + QStringLiteral(".copia.cod");
            QFile::remove(copia);
            state.counters["cp_sync_s"] =
                programa(QStringLiteral("sh"),
                         {QStringLiteral("-c"), QStringLiteral("cp \"$1\" \"$2\" && sync \"$2\""),
                          QStringLiteral("sh"), guardado, copia});
            state.counters["x_cp_sync"] = valor / state.counters["cp_sync_s"];
            QFile::remove(copia);
        }
        state.counters["cat_s"] = programa(QStringLiteral("cat"), {archivo});
        state.counters["cli_s"] =
            programa(QStringLiteral(TARVEX_CLI),
                     {QStringLiteral("--key-env"), QStringLiteral("TARVEX_BENCH_CLAVE"), archivo});
        if (std::string(paso) == "open") {
            state.counters["limit_s"] = programa(QStringLiteral(TARVEX_LIMITE), {archivo});
            state.counters["x_limit"] = valor / state.counters["limit_s"];
        }
        if (std::string(paso) == "run") {
            state.counters["x_cli"] = valor / state.counters["cli_s"];
        }
    }
}

void comun(benchmark::internal::Benchmark* b) {
    b->ArgNames({"MiB", "one_line", "utf8"})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(Paso, open, "open")
    ->Args({128, 0, 0})
    ->Args({128, 0, 1})
    ->Args({16, 1, 0})
    ->Args({1024, 0, 1})
    ->Apply(comun);
BENCHMARK_CAPTURE(Paso, run, "run")->Args({128, 0, 0})->Args({16, 1, 0})->Apply(comun);
BENCHMARK_CAPTURE(Paso, save, "save")->Args({128, 0, 0})->Args({1024, 0, 0})->Apply(comun);
BENCHMARK_CAPTURE(Paso, peak_open, "peak-open")->Args({128, 0, 0})->Args({128, 0, 1})->Apply(comun);
BENCHMARK_CAPTURE(Paso, peak, "peak")->Args({128, 0, 0})->Apply(comun);
BENCHMARK_CAPTURE(Paso, reopen, "reopen")->Args({128, 0, 0})->Apply(comun);
BENCHMARK_CAPTURE(Paso, type, "type")->Args({128, 0, 0})->Args({16, 1, 0})->Apply(comun);
BENCHMARK_CAPTURE(Paso, reader, "reader")->Args({128, 0, 0})->Apply(comun);
BENCHMARK_CAPTURE(Paso, jump, "jump")->Args({128, 0, 0})->Args({16, 1, 0})->Apply(comun);
BENCHMARK_CAPTURE(Paso, freeze, "freeze")
    ->Args({128, 0, 0})
    ->Args({400, 0, 0})
    ->Args({1024, 0, 0})
    ->Args({16, 1, 0})
    ->Apply(comun);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (argc == 4 && std::string(argv[1]) == "--escenario") {
        int uno = 1;
        app::TApplication app(uno, argv);
        return escenario(argv[2], QString::fromLocal8Bit(argv[3]));
    }
    int uno = 1;
    app::TApplication app(uno, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
