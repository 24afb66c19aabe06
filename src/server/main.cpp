// dorvani-server: the channel server with its HTTP service. With no flags it listens on loopback
// (channel 7100, HTTP 7180) and keeps its data in the default folder.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <iostream>

#include "base/INIProcessor.h"
#include "base/Log.h"
#include "server/DorvaniServer.h"
#include "server/StoreBackup.h"

namespace {

int Run(int argc, char** argv) {
    CLI::App app{
        "Dorvani channel server: accounts, lobby rewards, buddies and the status/lookup HTTP service"};
    std::string config;
    std::string dataDir;
    std::string bind;
    int port = -2;
    int httpPort = -2;
    std::string logLevel;
    std::vector<std::string> overrides;
    bool printSettings = false;
    bool audit = false;
    std::string backupFile;
    std::string restoreFile;
    app.add_option("--config", config,
                   "settings file in INI form (default: <data-dir>/server.ini when present)");
    app.add_option("--data-dir", dataDir, "folder of the database and the identity key")
        ->default_str(server::DefaultDataDir().string());
    app.add_option("--bind", bind, "address to listen on (Server.BindAddress)");
    app.add_option("--port", port, "channel port, 0 for any free one (Server.ChannelPort)");
    app.add_option("--http-port", httpPort, "HTTP port, 0 for any free one, -1 for none (Server.HttpPort)");
    app.add_option("--log-level", logLevel, "trace, debug, info, warn, error or off (Log.LogLevel)");
    app.add_option("--set", overrides, "any setting as Section.Key=value; may repeat");
    app.add_flag("--print-settings", printSettings, "print every setting with its value and exit");
    app.add_flag("--audit", audit,
                 "check every balance against the money log and every stake, print a summary and exit "
                 "(1 on a mismatch)");
    auto* backup =
        app.add_option("--backup", backupFile,
                       "copy the store and the identity key into FILE, while a server runs or not, and exit");
    app.add_option(
           "--restore", restoreFile,
           "write a --backup FILE into the data folder, which must hold no store and no running server, "
           "and exit")
        ->excludes(backup);
    CLI11_PARSE(app, argc, argv);

    server::ServerSettings settings;
    settings.DataDir = dataDir.empty() ? server::DefaultDataDir() : std::filesystem::path(dataDir);
    const std::filesystem::path configPath =
        config.empty() ? settings.DataDir / "server.ini" : std::filesystem::path(config);
    INIFile ini;
    if (std::filesystem::exists(configPath)) {
        auto read = INIProcessor::ReadFile(configPath);
        if (!read) {
            std::cerr << "dorvani-server: cannot read " << configPath << "\n";
            return 2;
        }
        ini = std::move(*read);
    } else if (!config.empty()) {
        std::cerr << "dorvani-server: no settings file " << configPath << "\n";
        return 2;
    }
    if (!bind.empty()) overrides.push_back("Server.BindAddress=" + bind);
    if (port != -2) overrides.push_back("Server.ChannelPort=" + std::to_string(port));
    if (httpPort != -2) overrides.push_back("Server.HttpPort=" + std::to_string(httpPort));
    if (!logLevel.empty()) overrides.push_back("Log.LogLevel=" + logLevel);
    const auto problems = settings.Apply(ini, overrides);
    for (const auto& p : problems) std::cerr << "dorvani-server: " << p << "\n";
    if (!problems.empty()) return 2;
    if (settings.ChannelPort < 0 || settings.ChannelPort > 65535 || settings.HttpPort < -1 ||
        settings.HttpPort > 65535) {
        std::cerr << "dorvani-server: ports must lie in 0..65535\n";
        return 2;
    }
    if (printSettings) {
        std::cout << settings.ToIniText();
        return 0;
    }
    if (!base::SetLogLevel(settings.LogLevel)) {
        std::cerr << "dorvani-server: unknown log level \"" << settings.LogLevel << "\"\n";
        return 2;
    }
    // Checked with the other settings above.
    base::SetLogFormat(settings.LogFormat,
                       {{"server", settings.ServerName}, {"serverId", std::to_string(settings.ServerId)}});
    if (!settings.LogFile.empty() && !base::AddLogFile(settings.LogFile)) {
        std::cerr << "dorvani-server: cannot open the log file " << settings.LogFile << "\n";
        return 2;
    }

    if (audit) return server::DorvaniServer::Audit(settings.DataDir, std::cout);
    if (!backupFile.empty()) return server::StoreBackup::Backup(settings.DataDir, backupFile, std::cout);
    if (!restoreFile.empty()) return server::StoreBackup::Restore(settings.DataDir, restoreFile, std::cout);

    server::DorvaniServer srv(std::move(settings));
    std::string error;
    if (!srv.Start(error)) {
        std::cerr << "dorvani-server: " << error << "\n";
        return 1;
    }
    srv.StopOnSignals();
    std::cout << srv.ListenLine() << std::endl;
    srv.Run(true);
    base::Logger(server::CORE)->info("stopped; everything is stored");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A reader of the log or of the listen line that goes away must not end the server: writes
    // to it fail instead.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "dorvani-server: " << e.what() << "\n";
        return 1;
    }
}
