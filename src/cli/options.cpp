/*
 * Turns the program's arguments into Options or a usage message, and builds the help text.
 * parseArguments walks the arguments once. It splits each option into a name and a value, which is
 * either attached to it or taken from the next argument, and it stops at the first bad option with
 * a message built by failure. Checks that involve several options run only after the walk, and
 * help or version skip them. helpText appends a rules section to its fixed usage text, and wrapped
 * lays that section out in lines of at most 79 columns.
 */
#include "cli/options.h"

#include <algorithm>
#include <charconv>

#include "validation/gtin_rejections.h"

namespace quorbel::cli {

namespace {

// Both the Portuguese and the English name select the table; any other name, including one that
// differs only in case, yields nullopt.
std::optional<OutputFormat> formatNamed(const std::string& name) {
    if (name == "tabela" || name == "table") return OutputFormat::Table;
    if (name == "csv") return OutputFormat::Csv;
    if (name == "tsv") return OutputFormat::Tsv;
    if (name == "json") return OutputFormat::Json;
    if (name == "excel") return OutputFormat::Excel;
    if (name == "html") return OutputFormat::Html;
    return std::nullopt;
}

// Accepts only a whole decimal number from 1 to 1024 and nothing else. from_chars rejects a sign
// or a leading blank, the ptr check rejects trailing text, so "4x" fails, and "0" fails the range.
std::optional<unsigned> jobsFrom(const std::string& text) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end || value < 1 || value > 1024) {
        return std::nullopt;
    }
    return value;
}

// An empty options field is what marks a usage error for the caller.
ParsedArguments failure(std::string message) { return {std::nullopt, std::move(message)}; }

// Characters of a UTF-8 text, for the columns of the help.
std::size_t columns(std::string_view utf8) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "ção" is 5 bytes but
    // 3 columns.
    std::size_t count = 0;
    for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// `text` cut into lines of at most `width` columns at blanks (a word longer
// than a line stands alone): the first line
// after `first`, the others after as many blanks as `first` has columns.
std::string wrapped(const std::string& first, std::string_view text, std::size_t width = 79) {
    const std::string indent(columns(first), ' ');
    std::string out = first;
    std::size_t used = columns(first);
    // The first word of a line is placed even when it is wider than the line, which is how an
    // overlong word stands alone.
    bool lineStart = true;
    while (!text.empty()) {
        // A quoted phrase ("SEM GTIN") stays on one line.
        std::size_t blank = text.find(' ');
        // An odd number of quotes in the word means a phrase was opened, so the break moves to the
        // first blank after the closing quote, or to the end of the text when no quote closes it.
        if (std::count(text.begin(), text.begin() + std::min(blank, text.size()), '"') % 2 == 1) {
            const std::size_t close = text.find('"', blank);
            blank = close == std::string_view::npos ? close : text.find(' ', close);
        }
        const std::string_view word = text.substr(0, blank);
        // Only one blank is skipped, so two blanks in a row give an empty word.
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
        // The 1 counts the blank before the word. With used at 75, a 4-column word needs 80
        // columns and moves to a new line.
        if (!lineStart && used + 1 + columns(word) > width) {
            out += "\n" + indent;
            used = indent.size();
            lineStart = true;
        }
        if (!lineStart) {
            out += ' ';
            ++used;
        }
        out += word;
        used += columns(word);
        lineStart = false;
    }
    return out + "\n";
}

std::string rulesText() {
    std::string out =
        wrapped("",
                "Regras sefaz: cada código é julgado como está escrito entre suas tags, pelo "
                "padrão do leiaute do documento (o do 4.00 para o 4.00 e posteriores, o do 3.10 "
                "para os anteriores). As rejeições de um item saem nesta ordem: as de cEAN, as de "
                "cEANTrib, as do par (885, 886) e a do serviço (887).");
    // Each rejection gets its own paragraph. For code 885 the prefix "  885  " is 7 columns wide,
    // so its following lines start 7 blanks in.
    for (const GtinRejection& rejection : kGtinRejections) {
        out += wrapped("  " + std::to_string(rejection.codigo) + "  ",
                       std::string(rejection.campo) + ": " + std::string(rejection.quando));
    }
    out += wrapped("",
                   "Prefixos GS1 de uso especial (circulação restrita, cupons, ISSN, ISBN) "
                   "saem como avisos, sem código, e não mudam o código de saída.");
    return out;
}

}  // namespace

ParsedArguments parseArguments(const std::vector<std::string>& args) {
    Options options;
    bool formatGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is too short to be an option, so it becomes a path, which stands for standard
        // input. After "--", every argument is a path.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            options.paths.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // "--name=value" and "-jN" carry their value; otherwise it is the next argument.
        std::string name = arg;
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            const std::size_t equals = arg.find('=');
            if (equals != std::string::npos) {
                name = arg.substr(0, equals);
                inlineValue = arg.substr(equals + 1);
            }
        } else if (arg.size() > 2 && (arg[1] == 'f' || arg[1] == 'j' || arg[1] == 'o')) {
            name = arg.substr(0, 2);  // "-j4", "-fcsv", "-orelatorio.csv"
            inlineValue = arg.substr(2);
        }
        // Takes the next argument even when it starts with "-", so "-o -x" writes to a file named
        // "-x"; i moves past it so it is not read again as an option.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        // A flag written with "=value" ("--help=x") fails this test and falls through to the
        // unknown-option error.
        auto takesNoValue = [&] { return !inlineValue.has_value(); };

        if ((name == "-h" || name == "--help") && takesNoValue()) {
            options.help = true;
        } else if ((name == "-V" || name == "--version") && takesNoValue()) {
            options.version = true;
        } else if (name == "--dump" && takesNoValue()) {
            options.dump = true;
        } else if (name == "-f" || name == "--format") {
            const auto text = value();
            if (!text) return failure("a opção " + name + " precisa de um formato");
            const auto format = formatNamed(*text);
            if (!format) {
                return failure("formato desconhecido: '" + *text +
                               "' (use tabela, csv, tsv, json, excel ou html)");
            }
            // When a format is given more than once, the last one wins; formatGiven records that
            // one was given at all, which the dump check needs.
            options.format = *format;
            formatGiven = true;
        } else if (name == "-j" || name == "--jobs") {
            const auto text = value();
            if (!text) return failure("a opção " + name + " precisa de um número");
            const auto jobs = jobsFrom(*text);
            if (!jobs) return failure("número de tarefas inválido: '" + *text + "'");
            options.jobs = *jobs;
        } else if (name == "-o" || name == "--saida") {
            const auto text = value();
            if (!text || text->empty())
                return failure("a opção " + name + " precisa de um nome de arquivo");
            options.saida = *text;
        } else if (name == "--regras") {
            const auto text = value();
            if (!text) return failure("a opção --regras precisa de um nome de regras");
            if (*text != "sefaz") {
                return failure("regras desconhecidas: '" + *text + "' (use sefaz)");
            }
            options.rules = RuleSet::Sefaz;
        } else {
            return failure("opção desconhecida: " + arg);
        }
    }
    // Help and version take precedence, so they need no paths and skip every check below.
    if (options.help || options.version) return {options, {}};
    if (options.dump && options.rules == RuleSet::Sefaz) {
        return failure("--dump não se combina com --regras");
    }
    // An explicit "-f json" alongside --dump is accepted; only other formats are refused.
    if (options.dump && formatGiven && options.format != OutputFormat::Json) {
        return failure("--dump escreve sempre JSON");
    }
    if (options.paths.empty()) return failure("nenhum arquivo ou pasta informado");
    // Standard input can be read only once, so a second "-" is refused.
    if (std::count(options.paths.begin(), options.paths.end(), "-") > 1) {
        return failure("a entrada padrão (-) só pode ser lida uma vez");
    }
    return {options, {}};
}

std::string helpText() {
    std::string text = R"(Uso: quorbel-check [opções] CAMINHO...

Verifica os códigos de barras (cEAN) dos produtos de arquivos XML de NF-e.
Cada CAMINHO é um arquivo, verificado qualquer que seja sua extensão, ou uma
pasta, da qual são verificados todos os arquivos *.xml, também nas subpastas;
- lê um arquivo da entrada padrão. Lista cada produto cujo cEAN está
preenchido e não é um EAN-13 válido, com o motivo.

Opções:
  -f, --format FORMATO  tabela (padrão), csv, tsv, json (uma linha JSON por
                        produto ou erro), excel (CSV com ponto e vírgula
                        que o Excel em português abre com acentos e códigos
                        certos) ou html (uma página para ler e imprimir,
                        com o que pedir a cada emitente)
  -o, --saida ARQUIVO   escreve o relatório em ARQUIVO, que só aparece
                        completo (gravado ao lado e renomeado no fim)
  -j, --jobs N          arquivos verificados ao mesmo tempo (padrão: um por
                        núcleo); a saída sai na mesma ordem com qualquer N
      --regras sefaz    aplica as regras de GTIN da autorização da NF-e, sem
                        acesso à rede, em vez da regra do EAN-13 (veja
                        Regras sefaz abaixo)
      --dump            escreve em JSON tudo o que foi lido de cada documento,
                        sem verificar
  -h, --help            mostra esta ajuda
  -V, --version         mostra a versão

Saída: uma linha por produto listado (tipo inválido; com --regras sefaz,
rejeição ou aviso) e uma por arquivo que não pôde ser lido (tipo erro), com
o emitente, a nota (número, série, data, chave), o nItem, o código do
produto, o campo, o código de barras e o motivo; depois um resumo. Os
arquivos que não puderam ser lidos também são informados na saída de erros.

Código de saída:
  0  tudo foi lido e nada foi listado
  1  algum produto foi listado (com --regras sefaz, alguma rejeição)
  2  algum arquivo não pôde ser lido, e nada foi listado
  3  algum produto foi listado e algum arquivo não pôde ser lido
  4  a linha de comando está errada
  5  a saída não pôde ser escrita ou a verificação não pôde terminar
)";
    // The blank line separates the exit codes from the rules section.
    return text + "\n" + rulesText();
}

}  // namespace quorbel::cli
