// One finding of a check (a product listed, a rejection, a warning) or a
// file that could not be read, with what a person needs to act on it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorbel::report {

// Which rules a check applies.
enum class RuleSet {
    // The window's rule: a filled cEAN that is not a valid EAN-13.
    Window,
    // The GTIN rules of the NF-e authorisation.
    Sefaz,
};

// What a row stands for.
enum class RowKind {
    // A product the EAN-13 rule lists: a filled cEAN that is no valid EAN-13.
    Invalido,
    // A rejection of the authorisation's rules.
    Rejeicao,
    // A finding of the authorisation's rules that fails nothing (a GS1 prefix
    // for special use).
    Aviso,
    // A file that could not be read; only arquivo and motivo are filled.
    Erro,
};

// "inválido", "rejeição", "aviso", "erro": the `tipo` of the outputs.
std::string_view kindName(RowKind kind);

// One listed product (or, with the authorisation's rules, one finding), or a
// file that could not be read. Texts are UTF-8, every field as the document
// writes it unless said otherwise.
struct Row {
    RowKind tipo = RowKind::Invalido;
    std::string arquivo;
    // The infNFe Id.
    std::string documento;
    // The 44-digit access key: the Id without its "NFe" prefix; empty when
    // that is not 44 digits.
    std::string chave;
    // The issuer: emit's CNPJ or CPF, and its name.
    std::string emitente;
    std::string nomeEmitente;
    std::string nNF;
    std::string serie;
    // dhEmi (dEmi in a 2.00 document) as written.
    std::string dhEmi;
    // The item's nItem attribute as written.
    std::string nItem;
    // cProd as written, leading zeros kept.
    std::string cProd;
    // cProd as the window shows it: the number when it reads as a 32-bit
    // whole number ("00123" shows 123), else the code's own text.
    std::string id;
    bool idIsNumber = false;
    // The field judged: "cEAN" or "cEANTrib".
    std::string campo;
    std::string barras;
    std::string nome;
    // The rejection code; empty for a warning. Used with the authorisation's rules.
    std::optional<int> codigo;
    // The authorisation's message. Used with the authorisation's rules.
    std::string mensagem;
    // What is wrong, in plain Portuguese ("dígito verificador 4, o correto é
    // 3"); for a file that could not be read, why.
    std::string motivo;

    friend bool operator==(const Row&, const Row&) = default;
};

struct Summary {
    std::size_t filesRead = 0;
    std::size_t documents = 0;
    std::size_t items = 0;
    // Rows whose listing makes the run fail: products, or rejections.
    std::size_t listed = 0;
    // Rows that only warn (authorisation's rules).
    std::size_t warnings = 0;
    std::size_t filesFailed = 0;

    // The exit status of a run that wrote its output: 1 for products listed
    // (or rejections), 2 for files that could not be read, 3 for both, 0
    // for neither.
    int exitStatus() const { return (listed > 0 ? 1 : 0) | (filesFailed > 0 ? 2 : 0); }
};

}  // namespace quorbel::report
