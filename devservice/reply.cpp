#include "devservice/reply.h"

#include "devservice/http_connection.h"
#include "devservice/service_state.h"

namespace corvel::devservice {
namespace {

// Past this many bytes of text (about), a JSON body is written out on a worker.
constexpr std::size_t inlineJsonBytes = 64 * 1024;

// Whether the text of the value would run past budget bytes (about: numbers count as eight). Reads
// no further than the budget, so a large document costs no more than a small one.
bool writesPast(const nlohmann::json& value, std::size_t& budget) {
  std::size_t size = 8;
  if (value.is_string()) size = value.get_ref<const std::string&>().size() + 2;
  if (size >= budget) return true;
  budget -= size;
  if (value.is_object()) {
    for (auto member = value.begin(); member != value.end(); ++member) {
      const std::size_t keySize = member.key().size() + 3;
      if (keySize >= budget) return true;
      budget -= keySize;
      if (writesPast(member.value(), budget)) return true;
    }
  } else if (value.is_array()) {
    for (const nlohmann::json& member : value) {
      if (writesPast(member, budget)) return true;
    }
  }
  return false;
}

// Writes JSON text straight into a byte array: a large body is made once, in the array that goes
// to the socket, with neither a text per entry nor a copy of the whole.
class ByteArrayOutput final : public nlohmann::detail::output_adapter_protocol<char> {
 public:
  explicit ByteArrayOutput(QByteArray& out) : out_(out) {}
  void write_character(char c) override { out_.append(c); }
  void write_characters(const char* s, std::size_t length) override {
    out_.append(s, static_cast<qsizetype>(length));
  }

 private:
  QByteArray& out_;
};

// Appends the text that dump() gives of the value.
void appendJson(QByteArray& out, const nlohmann::json& value) {
  nlohmann::detail::serializer<nlohmann::json> serializer(std::make_shared<ByteArrayOutput>(out), ' ',
                                                          nlohmann::json::error_handler_t::strict);
  serializer.dump(value, false, false, 0);
}

QByteArray jsonBytes(const nlohmann::json& value) {
  QByteArray text;
  appendJson(text, value);
  return text;
}

// The text that dump() gives of count entries as a list, or of an object holding that list under
// key; appendEntry(text, i) appends the text of entry i.
template <typename AppendEntry>
QByteArray listText(std::size_t count, const std::optional<std::string>& key, AppendEntry&& appendEntry,
                    qsizetype reserved = 0) {
  QByteArray text;
  text.reserve(reserved);
  if (key) {
    text += '{';
    appendJson(text, nlohmann::json(*key));
    text += ':';
  }
  text += '[';
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    appendEntry(text, i);
  }
  text += ']';
  if (key) text += '}';
  return text;
}

QByteArray listText(const std::vector<const nlohmann::json*>& entries, const std::optional<std::string>& key) {
  return listText(entries.size(), key, [&](QByteArray& text, std::size_t i) { appendJson(text, *entries[i]); });
}

// The list of the entries from their kept texts, writing (and keeping) those that have none.
QByteArray keptListText(std::vector<EntryTexts::Entry>& entries, EntryTexts& texts,
                        const std::optional<std::string>& key) {
  qsizetype kept = 0;
  for (const EntryTexts::Entry& entry : entries) kept += entry.text.size() + 1;
  std::vector<EntryTexts::Entry> written;
  for (EntryTexts::Entry& entry : entries) {
    if (!entry.text.isEmpty()) continue;
    entry.text = jsonBytes(*entry.value);
    kept += entry.text.size() + 1;
    written.push_back(entry);
  }
  if (!written.empty()) texts.keep(written);
  return listText(
      entries.size(), key, [&](QByteArray& text, std::size_t i) { text += entries[i].text; },
      kept + 2 + (key ? static_cast<qsizetype>(key->size()) + 5 : 0));
}

// A JSON reply without its body yet.
Reply jsonReply(int status) {
  Reply reply;
  reply.status = status;
  reply.withHeader("Content-Type", "application/json");
  return reply;
}

}  // namespace

Reply Reply::json(nlohmann::json body, int status) {
  Reply reply = jsonReply(status);
  std::size_t budget = inlineJsonBytes;
  if (writesPast(body, budget)) {
    reply.jsonText = [document = std::make_shared<const nlohmann::json>(std::move(body))] { return jsonBytes(*document); };
  } else {
    reply.body = jsonBytes(body);
  }
  return reply;
}

// The writers below hold the snapshot only to keep the entries they read alive and unchanged.
Reply Reply::jsonOf(std::shared_ptr<const nlohmann::json> snapshot, const nlohmann::json& entry, int status) {
  Reply reply = jsonReply(status);
  std::size_t budget = inlineJsonBytes;
  if (writesPast(entry, budget)) {
    reply.jsonText = [snapshot = std::move(snapshot), &entry] { return jsonBytes(entry); };
  } else {
    reply.body = jsonBytes(entry);
  }
  return reply;
}

Reply Reply::jsonOf(std::shared_ptr<const nlohmann::json> snapshot, std::vector<const nlohmann::json*> entries,
                    const char* key, int status) {
  Reply reply = jsonReply(status);
  std::size_t budget = inlineJsonBytes;
  bool large = false;
  for (auto entry = entries.begin(); entry != entries.end() && !large; ++entry) large = writesPast(**entry, budget);
  std::optional<std::string> wrapper = key ? std::optional<std::string>(key) : std::nullopt;
  if (large) {
    reply.jsonText = [snapshot = std::move(snapshot), entries = std::move(entries), wrapper = std::move(wrapper)] {
      return listText(entries, wrapper);
    };
  } else {
    reply.body = listText(entries, wrapper);
  }
  return reply;
}

Reply Reply::ordersOf(const ServiceState& state, std::vector<std::size_t> places, const char* key, int status) {
  Reply reply = jsonReply(status);
  std::vector<EntryTexts::Entry> entries;
  entries.reserve(places.size());
  for (std::size_t place : places) {
    entries.push_back({&state.data().at("orders")[place], place, state.orderStamp(place), {}});
  }
  state.orderTexts()->look(entries);
  std::size_t budget = inlineJsonBytes;
  bool large = false;
  for (auto entry = entries.begin(); entry != entries.end() && !large; ++entry) {
    if (entry->text.isEmpty()) {
      large = writesPast(*entry->value, budget);
    } else if (static_cast<std::size_t>(entry->text.size()) >= budget) {
      large = true;
    } else {
      budget -= static_cast<std::size_t>(entry->text.size());
    }
  }
  std::optional<std::string> wrapper = key ? std::optional<std::string>(key) : std::nullopt;
  if (large) {
    reply.jsonText = [snapshot = state.snapshot(), texts = state.orderTexts(), entries = std::move(entries),
                      wrapper = std::move(wrapper)]() mutable { return keptListText(entries, *texts, wrapper); };
  } else {
    reply.body = keptListText(entries, *state.orderTexts(), wrapper);
  }
  return reply;
}

Reply Reply::error(int status, const QString& code, const QString& message) {
  return json({{"error", {{"code", code.toStdString()}, {"message", message.toStdString()}}}}, status);
}

Reply Reply::empty(int status) {
  Reply reply;
  reply.status = status;
  return reply;
}

Reply Reply::drop() {
  Reply reply;
  reply.dropConnection = true;
  return reply;
}

Reply Reply::redirect(int status, const QString& location) {
  Reply reply = error(status, QStringLiteral("MOVED"), QStringLiteral("Moved to ") + location);
  return reply.withHeader("Location", location.toUtf8());
}

Reply Reply::deepJson(int depth, int status) {
  Reply reply;
  reply.status = status;
  reply.body = QByteArray(depth, '[') + QByteArray(depth, ']');
  return reply.withHeader("Content-Type", "application/json");
}

Reply Reply::hugeJson(qint64 size, int status) {
  const QByteArray item = '"' + QByteArray(1022, 'x') + '"';
  Reply reply;
  reply.status = status;
  reply.body.reserve(size + item.size() + 2);
  reply.body += '[';
  while (reply.body.size() < size) {
    if (reply.body.size() > 1) reply.body += ',';
    reply.body += item;
  }
  reply.body += ']';
  return reply.withHeader("Content-Type", "application/json");
}

Reply Reply::errorWithInvalidUtf8(int status, const QString& code) {
  Reply reply;
  reply.status = status;
  // A lone continuation byte, a byte never used in UTF-8 and a lead byte cut short.
  reply.body = R"({"error":{"code":")" + code.toUtf8() + R"(","message":"h)" + QByteArray("\x80\xFEng \xC3") + R"("}})";
  return reply.withHeader("Content-Type", "application/json");
}

Reply& Reply::withHeader(const QByteArray& name, const QByteArray& value) {
  headers.append(qMakePair(name, value));
  return *this;
}

Reply& Reply::after(std::chrono::milliseconds wait) {
  delay = wait;
  return *this;
}

Responder::Responder(HttpConnection* connection, quint64 sequence) : connection_(connection), sequence_(sequence) {}

void Responder::send(Reply reply) const {
  if (!connection_) return;
  if (dropsReply_) {
    connection_->answer(sequence_, Reply::drop().after(reply.delay));
    return;
  }
  connection_->answer(sequence_, std::move(reply));
}

bool Responder::isOpen() const { return connection_ && connection_->awaitsAnswer(sequence_); }

Handshake Handshake::refuse(int status) {
  QString code = QStringLiteral("REFUSED");
  if (status == 401) code = QStringLiteral("UNAUTHORIZED");
  if (status == 403) code = QStringLiteral("FORBIDDEN");
  return refuse(Reply::error(status, code, QStringLiteral("Socket refused")));
}

}  // namespace corvel::devservice
