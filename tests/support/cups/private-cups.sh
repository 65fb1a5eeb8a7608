#!/usr/bin/env bash
# A CUPS scheduler of a test's own, with its configuration, spool, state and
# socket in one folder, so that printing tests touch no system printer:
#   private-cups.sh start FOLDER   starts cupsd, waits until it answers
#   private-cups.sh queue FOLDER NAME OUTPUT.pdf
#                                  adds a PDF queue that writes each job to
#                                  the file unchanged and makes it the default
#   private-cups.sh remove FOLDER NAME
#                                  deletes the queue (no default is left)
#   private-cups.sh refuse FOLDER NAME REASON
#                                  the queue refuses new jobs, for the reason
#   private-cups.sh pause FOLDER NAME REASON
#                                  the queue takes jobs but stops printing
#   private-cups.sh resume FOLDER NAME
#                                  the queue prints again
#   private-cups.sh hold FOLDER NAME
#                                  the queue holds every new job
#   private-cups.sh cancel FOLDER  cancels every job
#   private-cups.sh broken FOLDER NAME
#                                  adds a default queue whose device cannot
#                                  be written, which aborts each job
#   private-cups.sh idle FOLDER    waits until no job is left
#   private-cups.sh stop FOLDER    stops cupsd and waits until it has gone
# Clients reach it with CUPS_SERVER=FOLDER/cups.sock. Every wait is bounded.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
command=${1:?command}
folder=${2:?folder}
export CUPS_SERVER="$folder/cups.sock"

# Up to 30 s until the command succeeds.
wait_for() {
  for _ in $(seq 300); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

case "$command" in
start)
  command -v cupsd >/dev/null || { echo "private-cups.sh: cupsd is not installed" >&2; exit 2; }
  mkdir -p "$folder"/{etc/ppd,spool/tmp,cache,state,log}
  chmod 755 "$folder"
  cat >"$folder/etc/cups-files.conf" <<CONF
ServerRoot $folder/etc
RequestRoot $folder/spool
TempDir $folder/spool/tmp
CacheDir $folder/cache
StateDir $folder/state
AccessLog $folder/log/access_log
ErrorLog $folder/log/error_log
PageLog $folder/log/page_log
FileDevice Yes
CONF
  cat >"$folder/etc/cupsd.conf" <<CONF
LogLevel warn
Listen $folder/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
  cupsd -f -c "$folder/etc/cupsd.conf" -s "$folder/etc/cups-files.conf" \
    >"$folder/log/cupsd.out" 2>&1 &
  echo $! >"$folder/cupsd.pid"
  if ! wait_for lpstat -r; then
    echo "private-cups.sh: cupsd did not come up:" >&2
    cat "$folder/log/cupsd.out" "$folder/log/error_log" >&2 2>/dev/null || true
    exit 1
  fi
  ;;
queue)
  name=${3:?queue name}
  output=${4:?output file}
  # A printer description is what passes PDF through unchanged; CUPS warns
  # that such drivers are going away, which matters not here.
  lpadmin -p "$name" -E -v "file://$output" -P "$here/pdf.ppd" 2>/dev/null
  lpadmin -d "$name"
  ;;
remove)
  lpadmin -x "${3:?queue name}"
  ;;
refuse)
  cupsreject -r "${4:?reason}" "${3:?queue name}"
  ;;
pause)
  cupsdisable -r "${4:?reason}" "${3:?queue name}"
  ;;
resume)
  cupsenable "${3:?queue name}"
  ;;
hold)
  lpadmin -p "${3:?queue name}" -o job-hold-until-default=indefinite
  ;;
cancel)
  cancel -a
  ;;
broken)
  name=${3:?queue name}
  lpadmin -p "$name" -E -v "file://$folder/no-such-folder/out.pdf" -P "$here/pdf.ppd" \
    -o printer-error-policy=abort-job 2>/dev/null
  lpadmin -d "$name"
  ;;
idle)
  # lpstat -o lists the jobs not yet done.
  wait_for bash -c '[ -z "$(lpstat -o)" ]'
  ;;
stop)
  [ -f "$folder/cupsd.pid" ] || exit 0
  pid=$(cat "$folder/cupsd.pid")
  kill "$pid" 2>/dev/null || true
  # cupsd takes over a second to end after the signal.
  wait_for bash -c "! kill -0 $pid"
  rm -f "$folder/cupsd.pid"
  ;;
*)
  echo "private-cups.sh: unknown command $command" >&2
  exit 2
  ;;
esac
