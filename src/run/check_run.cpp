#include "run/check_run.h"

#include <exception>

#include "core/errors.h"
#include "loading/componente_nfe.h"

namespace quorbel::run {

Text InvalidFileMessage(TextView reason) {
    Text message = T("Arquivo NFe Inválido");
    if (!reason.empty()) {
        message += u'\n';
        message += reason;
    }
    return message;
}

Text ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return FromUtf8(e.what());
    } catch (...) {
        return T("Erro inesperado.");
    }
}

CheckRun::CheckRun(RunObserver& observer) : m_observer(observer) {}

CheckRun::~CheckRun() = default;

bool CheckRun::Load(const std::string& path) {
    m_component.reset();
    m_total = m_visited = m_document = m_item = m_listed = 0;

    // The component lives for this run only, and every document with it.
    auto component = std::make_unique<TComponenteNFe>();
    TNotasFiscais& notas = component->NotasFiscais();
    notas.Clear();
    // A load that raises, or that finds no document at all (an empty file, a
    // PDF, a CT-e), checked nothing: say so rather than report a clean file.
    Text reason;
    try {
        if (!notas.LoadFromFile(path, false) || notas.Count() == 0) reason = T(kNoDocumentReason);
    } catch (...) {
        reason = ErrorText(std::current_exception());
        // Never an empty reason: the box must say why.
        if (reason.empty()) reason = T(kNoDocumentReason);
    }
    if (!reason.empty()) {
        component.reset();
        m_observer.FileRejected(reason);
        return false;
    }

    for (int i = 0; i < notas.Count(); ++i) m_total += notas.Items(i).NFe().Det.Count();
    m_component = std::move(component);
    m_observer.RunStarted(m_total);
    return true;
}

bool CheckRun::VisitNext() {
    const TNotasFiscais& notas = m_component->NotasFiscais();
    while (m_document < notas.Count() && m_item >= notas.Items(m_document).NFe().Det.Count()) {
        ++m_document;
        m_item = 0;
    }
    if (m_document >= notas.Count()) return false;
    const TProd& prod = notas.Items(m_document).NFe().Det.Items(m_item).Prod;
    ++m_item;
    ++m_visited;
    if (ListsProduct(prod)) {
        ++m_listed;
        m_observer.ProductListed(MakeProductRow(prod.cProd, prod.xProd, prod.cEAN));
    }
    return true;
}

void CheckRun::Fail(const Text& message) {
    m_component.reset();
    m_observer.RunFailed(message);
}

void CheckRun::End() {
    m_component.reset();
    m_observer.RunFinished(m_listed > 0);
}

void CheckRun::Run(const std::string& path, const Pause& pause) {
    if (!Load(path)) return;
    try {
        for (int item = 1; item <= m_total; ++item) {
            m_observer.ItemPending(item, m_total);
            pause(kPauseMilliseconds);
            VisitNext();
        }
    } catch (...) {
        Fail(ErrorText(std::current_exception()));
        return;
    }
    End();
}

bool CheckRun::Start(const std::string& path, Clock::time_point now) {
    if (!Load(path)) return false;
    if (m_total == 0) {
        End();
        return false;
    }
    try {
        m_observer.ItemPending(1, m_total);
    } catch (...) {
        Fail(ErrorText(std::current_exception()));
        return false;
    }
    m_due = now + std::chrono::milliseconds(kPauseMilliseconds);
    return true;
}

std::optional<CheckRun::Clock::time_point> CheckRun::Step(Clock::time_point now) {
    if (!Running()) return std::nullopt;
    if (now < m_due) return m_due;
    try {
        VisitNext();
        if (m_visited < m_total) m_observer.ItemPending(m_visited + 1, m_total);
    } catch (...) {
        Fail(ErrorText(std::current_exception()));
        return std::nullopt;
    }
    if (m_visited >= m_total) {
        End();
        return std::nullopt;
    }
    m_due = now + std::chrono::milliseconds(kPauseMilliseconds);
    return m_due;
}

}  // namespace quorbel::run
