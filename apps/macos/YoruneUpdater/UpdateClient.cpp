#include "YoruneUpdater/UpdateClient.h"

namespace yorune::updater {

std::string_view informativeText(UpdateFailure failure) {
  switch (failure) {
    case UpdateFailure::network:
      return "サーバーに接続できませんでした。ネットワーク接続を確認してください。";
    case UpdateFailure::unreadable:
      return "最新バージョンの情報を取得できませんでした。";
    case UpdateFailure::noPackage:
      return "macOS 用のパッケージが見つかりませんでした。";
    case UpdateFailure::tooLarge:
    case UpdateFailure::digestMismatch:
    case UpdateFailure::signature:
      return "ダウンロードしたファイルを検証できませんでした。";
    case UpdateFailure::unsignedApp:
      return "署名のないアプリのため、自動更新できません。";
    case UpdateFailure::installFailed:
      return "インストールに失敗しました。";
    case UpdateFailure::cancelled:
      return "";
  }
  return "";
}

}  // namespace yorune::updater
