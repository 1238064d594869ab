// Options may stand anywhere among the projects; "--" ends them. An option's value is the next
// argument, or follows "=" in the long form.
#include "CommandLine.h"

namespace host {

namespace {

struct ActionOption {
    const char *name;
    CommandLine::Action action;
};

const ActionOption kActionOptions[] = {
    {"--check", CommandLine::kCheck},       {"--list-filters", CommandLine::kListFilters},
    {"--register", CommandLine::kRegister}, {"--unregister", CommandLine::kUnregister},
    {"--help", CommandLine::kHelp},         {"-h", CommandLine::kHelp},
    {"--version", CommandLine::kVersion},
};

// The value of an option that takes one: after "=" or in the next argument.
bool TakeValue(const std::vector<std::string> &arguments, size_t *index, const std::string &name,
               const std::string &inlineValue, bool hasInline, std::string *value,
               std::string *error) {
    if (hasInline) {
        *value = inlineValue;
    } else if (*index + 1 < arguments.size()) {
        *value = arguments[++*index];
    } else {
        *error = "option " + name + " needs a value";
        return false;
    }
    if (value->empty()) {
        *error = "option " + name + " needs a value";
        return false;
    }
    return true;
}

bool Validate(CommandLine *line, bool actionGiven, std::string *error) {
    const bool needsProjects =
        line->action == CommandLine::kImport || line->action == CommandLine::kCheck;
    if (needsProjects && line->projects.empty()) {
        *error = actionGiven ? "no project given" : "no project given (try --help)";
        return false;
    }
    if (!needsProjects && !line->projects.empty()) {
        *error = "this action takes no project";
        return false;
    }
    if (line->action != CommandLine::kImport &&
        (!line->output.empty() || !line->directory.empty())) {
        *error = "-o and -d go with an import only";
        return false;
    }
    if (!line->output.empty() && !line->directory.empty()) {
        *error = "-o and -d cannot be given together";
        return false;
    }
    if (!line->output.empty() && line->projects.size() > 1) {
        *error = "-o names the output of one project; use -d DIR for several";
        return false;
    }
    return true;
}

} // namespace

bool ParseCommandLine(const std::vector<std::string> &arguments, CommandLine *line,
                      std::string *error) {
    bool actionGiven = false;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            line->projects.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const size_t equals = argument.find('=');
        const bool hasInline = argument.compare(0, 2, "--") == 0 && equals != std::string::npos;
        const std::string name = hasInline ? argument.substr(0, equals) : argument;
        const std::string inlineValue = hasInline ? argument.substr(equals + 1) : std::string();

        bool known = false;
        for (const ActionOption &option : kActionOptions) {
            if (name != option.name || hasInline)
                continue;
            if (actionGiven && line->action != option.action) {
                *error = "only one of --check, --list-filters, --register, --unregister, "
                         "--help and --version may be given";
                return false;
            }
            line->action = option.action;
            actionGiven = known = true;
        }
        if (known)
            continue;
        if (name == "-o" || name == "--output") {
            if (!TakeValue(arguments, &i, name, inlineValue, hasInline, &line->output, error))
                return false;
        } else if (name == "-d" || name == "--directory") {
            if (!TakeValue(arguments, &i, name, inlineValue, hasInline, &line->directory, error))
                return false;
        } else if (name == "--module") {
            if (!TakeValue(arguments, &i, name, inlineValue, hasInline, &line->modulePath, error))
                return false;
            line->moduleSource = CommandLine::kModulePath;
        } else if (name == "--registered" && !hasInline) {
            line->moduleSource = CommandLine::kRegistered;
        } else if ((name == "-v" || name == "--verbose") && !hasInline) {
            line->verbose = true;
        } else {
            *error = "unknown option " + argument;
            return false;
        }
    }
    if (line->action == CommandLine::kHelp || line->action == CommandLine::kVersion)
        return true;
    return Validate(line, actionGiven, error);
}

} // namespace host
