// The main window's three big steps on generated text of 16 and 128 MiB,
// each beside its floor, the least Qt itself needs for the same step:
//   open: file to source memo          floor: setPlainText of the same text
//   run:  Enter to a filled translation floor: source text out, translated in
//   save: ".cod" written                floor: writing the same bytes
// and the peak memory of an open plus a run beside that of its floor.
//
// Every measurement runs in a child process of its own, so that peak memory
// and caches are its own; the child prints what it measured.
#include "Ansi.h"
#include "Aplicacion.h"
#include "Archivos.h"
#include "Dialogs.h"
#include "Edit.h"
#include "Master.h"
#include "Memo.h"
#include "TextoEspanol.h"
#include "Traductor.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sys/resource.h>

namespace {

using namespace tarvex;

const std::string kClave = "4721";

// Answers every file dialog with one name.
class DialogoFijo : public plataforma::TDialogos {
public:
    explicit DialogoFijo(QString nombre) : nombre_(std::move(nombre)) { instalar(this); }
    ~DialogoFijo() override { instalar(nullptr); }
    bool ejecutar(plataforma::TFileDialog& d, QWidget*) override {
        d.FileName = nombre_;
        return true;
    }
    void error(QWidget*, const QString&, const QString& texto) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(texto));
    }
    bool preguntar(QWidget*, const QString&, const QString&) override { return true; }

private:
    QString nombre_;
};

template <typename F> double segundos(F&& hacer) {
    QElapsedTimer reloj;
    reloj.start();
    hacer();
    return static_cast<double>(reloj.nsecsElapsed()) / 1e9;
}

std::string leer(const QString& ruta) {
    std::ifstream f(ruta.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

QString paraMemo(const std::string& bytes) {
    QString texto = plataforma::ansiAQString(bytes);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return texto;
}

std::string traducido(const std::string& fuente) {
    TTraductor t;
    t.Iniciar(kClave, TModo::moResta);
    std::string salida;
    std::string_view resto(fuente);
    for (std::size_t fin; (fin = resto.find("\r\n")) != std::string_view::npos;) {
        t.TraducirLinea(resto.substr(0, fin), salida);
        salida += "\r\n";
        resto.remove_prefix(fin + 2);
    }
    return salida;
}

void abrirEn(TForm1& form1, const QString& archivo) {
    DialogoFijo dialogo(archivo);
    form1.Codificar1Click();
}

void traducirEn(TForm1& form1) {
    form1.findChild<plataforma::TEdit*>(QStringLiteral("Edit2"))->SetText(kClave);
    form1.Edit2KeyDown(plataforma::VK_RETURN, {});
}

long picoKiB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// One measurement, in this (child) process; prints "seconds" or "peak_kib".
int escenario(const std::string& nombre, const QString& archivo) {
    TForm1 form1;
    if (nombre == "open") {
        std::printf("%.6f\n", segundos([&] { abrirEn(form1, archivo); }));
    } else if (nombre == "open-floor") {
        const QString texto = paraMemo(leer(archivo));
        QPlainTextEdit memo;
        std::printf("%.6f\n", segundos([&] { memo.setPlainText(texto); }));
    } else if (nombre == "run") {
        abrirEn(form1, archivo);
        std::printf("%.6f\n", segundos([&] { traducirEn(form1); }));
    } else if (nombre == "run-floor") {
        const std::string fuente = leer(archivo);
        QPlainTextEdit origen;
        QPlainTextEdit destino;
        origen.setPlainText(paraMemo(fuente));
        const QString salida = paraMemo(traducido(fuente));
        std::printf("%.6f\n", segundos([&] {
                        const QString sacado = origen.document()->toRawText();
                        benchmark::DoNotOptimize(sacado.size());
                        destino.setPlainText(salida);
                    }));
    } else if (nombre == "save") {
        abrirEn(form1, archivo);
        traducirEn(form1);
        DialogoFijo dialogo(archivo + QStringLiteral(".salida"));
        std::printf("%.6f\n", segundos([&] { form1.GuardarArchivoCodificado1Click(); }));
    } else if (nombre == "save-floor") {
        const std::string bytes = traducido(leer(archivo));
        std::printf("%.6f\n", segundos([&] {
                        QFile f(archivo + QStringLiteral(".salida.cod"));
                        f.open(QIODevice::WriteOnly);
                        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
                    }));
    } else if (nombre == "save-savefile") {
        const std::string bytes = traducido(leer(archivo));
        std::printf("%.6f\n", segundos([&] {
                        plataforma::GuardarArchivo(archivo + QStringLiteral(".salida.cod"), bytes);
                    }));
    } else if (nombre == "peak") {
        abrirEn(form1, archivo);
        traducirEn(form1);
        std::printf("%ld\n", picoKiB());
    } else if (nombre == "peak-floor") {
        QPlainTextEdit origen;
        QPlainTextEdit destino;
        {
            const std::string fuente = leer(archivo);
            origen.setPlainText(paraMemo(fuente));
            destino.setPlainText(paraMemo(traducido(fuente)));
        }
        std::printf("%ld\n", picoKiB());
    } else {
        return 2;
    }
    return 0;
}

QString archivoDePrueba(int mib) {
    const QString ruta = QStandardPaths::writableLocation(QStandardPaths::TempLocation) +
                         QStringLiteral("/tarvex-bench-%1MiB.txt").arg(mib);
    if (QFile(ruta).size() !=
        static_cast<qint64>(bench::textoEspanol(std::size_t(mib) << 20).size())) {
        std::ofstream(ruta.toStdString(), std::ios::binary)
            << bench::textoEspanol(std::size_t(mib) << 20);
    }
    return ruta;
}

double enHijo(const char* nombre, const QString& archivo) {
    QProcess hijo;
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--escenario"), QString::fromLatin1(nombre), archivo});
    hijo.waitForFinished(-1);
    return hijo.readAllStandardOutput().trimmed().toDouble();
}

void Paso(benchmark::State& state, const char* paso) {
    const int mib = static_cast<int>(state.range(0));
    const QString archivo = archivoDePrueba(mib);
    const bool memoria = std::string(paso) == "peak";
    const std::string piso = std::string(paso) + "-floor";
    for (auto _ : state) {
        const double valor = enHijo(paso, archivo);
        const double referencia = enHijo(piso.c_str(), archivo);
        state.SetIterationTime(memoria ? 1e-9 : valor);
        state.counters[memoria ? "MiB" : "s"] = memoria ? valor / 1024 : valor;
        state.counters["floor"] = memoria ? referencia / 1024 : referencia;
        state.counters["ratio"] = valor / referencia;
        if (std::string(paso) == "save") {
            // The same bytes through QSaveFile, whose commit also syncs them
            // to disk: what a save that never leaves a half-written file costs.
            state.counters["savefile"] = enHijo("save-savefile", archivo);
        }
    }
}

BENCHMARK_CAPTURE(Paso, open, "open")
    ->Arg(16)
    ->Arg(128)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Paso, run, "run")
    ->Arg(16)
    ->Arg(128)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Paso, save, "save")
    ->Arg(16)
    ->Arg(128)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Paso, peak, "peak")
    ->Arg(128)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (argc == 4 && std::string(argv[1]) == "--escenario") {
        int uno = 1;
        TApplication app(uno, argv);
        return escenario(argv[2], QString::fromLocal8Bit(argv[3]));
    }
    int uno = 1;
    TApplication app(uno, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
