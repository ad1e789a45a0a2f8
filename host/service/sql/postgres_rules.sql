-- The business rules on a PostgreSQL server. Operators log in as roles of their own (their name,
-- "@" and the database's name) that may only execute the functions of qe_api; each of those runs
-- as the role owning the tables (SECURITY DEFINER, fixed search_path), finds the operator from
-- session_user and applies the same checks, with the same texts, as the service applies to a
-- SQLite file. A refusal raises SQLSTATE QE001 with the operator's text and changes nothing. The
-- functions that change data record their own refusals and return the text; what they write to
-- the audit table no operator can choose. Helpers live in qe_rules, which no operator may use.
-- Run as one script by the tables' owner; running it again replaces it.

CREATE SCHEMA IF NOT EXISTS qe_rules;
CREATE SCHEMA IF NOT EXISTS qe_api;
REVOKE ALL ON SCHEMA qe_rules FROM PUBLIC;
REVOKE ALL ON SCHEMA qe_api FROM PUBLIC;
-- Nobody but the owner may create objects beside the tables (older servers allowed everyone).
REVOKE CREATE ON SCHEMA public FROM PUBLIC;
REVOKE ALL ON ALL TABLES IN SCHEMA public FROM PUBLIC;
REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM PUBLIC;
ALTER DEFAULT PRIVILEGES REVOKE EXECUTE ON FUNCTIONS FROM PUBLIC;

CREATE OR REPLACE FUNCTION qe_rules.refuse(p_text text) RETURNS void
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'QE001', MESSAGE = p_text;
END $$;

CREATE OR REPLACE FUNCTION qe_rules.now_text() RETURNS text
LANGUAGE sql STABLE SET search_path = public, pg_temp AS $$
    SELECT to_char(LOCALTIMESTAMP, 'YYYY-MM-DD"T"HH24:MI:SS.MS')
$$;

-- The operator whose role this session logged in as.
CREATE OR REPLACE FUNCTION qe_rules.session_operator() RETURNS integer
LANGUAGE plpgsql STABLE SET search_path = public, pg_temp AS $$
DECLARE
    v_id integer;
BEGIN
    SELECT id INTO v_id FROM qe_operator WHERE name || '@' || current_database() = session_user;
    IF v_id IS NULL THEN
        PERFORM qe_rules.refuse(format('数据库登录 %s 不是本系统的操作员', session_user));
    END IF;
    RETURN v_id;
END $$;

CREATE OR REPLACE FUNCTION qe_rules.operator_label(p_id integer) RETURNS text
LANGUAGE sql STABLE SET search_path = public, pg_temp AS $$
    SELECT COALESCE((SELECT name || '（' || p_id || '）' FROM qe_operator WHERE id = p_id), p_id::text)
$$;

-- The set's pending editor; with p_for_change the set's row stays locked until the transaction
-- ends, which serialises the writers of one set.
CREATE OR REPLACE FUNCTION qe_rules.load_account_set(p_fund integer, p_for_change boolean)
RETURNS integer
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
DECLARE
    v_editor integer;
BEGIN
    IF p_for_change THEN
        SELECT pending_editor INTO v_editor FROM qe_account_set WHERE id = p_fund FOR UPDATE;
    ELSE
        SELECT pending_editor INTO v_editor FROM qe_account_set WHERE id = p_fund;
    END IF;
    IF NOT FOUND THEN
        PERFORM qe_rules.refuse(format('账套 %s 不存在', p_fund));
    END IF;
    RETURN v_editor;
END $$;

CREATE OR REPLACE FUNCTION qe_rules.require_access(p_operator integer, p_fund integer) RETURNS integer
LANGUAGE plpgsql STABLE SET search_path = public, pg_temp AS $$
DECLARE
    v_rights integer;
BEGIN
    SELECT rights INTO v_rights FROM qe_grant WHERE operator_id = p_operator AND fund_id = p_fund;
    IF NOT FOUND THEN
        PERFORM qe_rules.refuse(format('您没有账套 %s 的权限', p_fund));
    END IF;
    RETURN v_rights;
END $$;

CREATE OR REPLACE FUNCTION qe_rules.require_right(p_rights integer, p_bit integer, p_what text,
                                                  p_fund integer) RETURNS void
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
BEGIN
    IF p_rights & p_bit = 0 THEN
        PERFORM qe_rules.refuse(format('您没有账套 %s 的%s权限', p_fund, p_what));
    END IF;
END $$;

-- 'full' ("2"), 'off' ("3", missing or not an integer) or 'read-only' (any other integer), from the
-- system parameter JCSZ_YHTCBKMSZSFFH of account set 0.
CREATE OR REPLACE FUNCTION qe_rules.verification_rule() RETURNS text
LANGUAGE plpgsql STABLE SET search_path = public, pg_temp AS $$
DECLARE
    v_text text;
    v_value numeric;
BEGIN
    SELECT value INTO v_text FROM qe_sys_param WHERE fund_id = 0 AND name = 'JCSZ_YHTCBKMSZSFFH';
    v_value := COALESCE(substring(v_text FROM '^\s*([+-]?[0-9]+)\s*$')::numeric, 3);
    IF v_value NOT BETWEEN -2147483648 AND 2147483647 OR v_value = 3 THEN
        RETURN 'off';
    END IF;
    RETURN CASE WHEN v_value = 2 THEN 'full' ELSE 'read-only' END;
END $$;

-- The count of differing accounts that the tables' triggers keep (the schema's version 2).
CREATE OR REPLACE FUNCTION qe_rules.copies_equal(p_fund integer) RETURNS boolean
LANGUAGE sql STABLE SET search_path = public, pg_temp AS $$
    SELECT COALESCE((SELECT differing_accounts = 0 FROM qe_account_set WHERE id = p_fund), true)
$$;

CREATE OR REPLACE FUNCTION qe_rules.settle_pending_editor(p_fund integer, p_editor integer)
RETURNS void
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
BEGIN
    IF qe_rules.copies_equal(p_fund) THEN
        UPDATE qe_account_set SET pending_editor = NULL, pending_since = NULL WHERE id = p_fund;
    ELSIF p_editor IS NOT NULL THEN
        UPDATE qe_account_set SET pending_editor = p_editor, pending_since = qe_rules.now_text()
        WHERE id = p_fund AND pending_editor IS NULL;
    END IF;
END $$;

CREATE OR REPLACE FUNCTION qe_rules.write_audit(p_operator integer, p_method text, p_fund integer,
                                                p_code text, p_outcome text, p_detail text)
RETURNS void
LANGUAGE sql SET search_path = public, pg_temp AS $$
    INSERT INTO qe_audit (logged_at, operator_id, method, fund_id, code, outcome, detail)
    VALUES (qe_rules.now_text(), p_operator, p_method, p_fund, p_code, p_outcome, p_detail)
$$;

-- Outside text quoted in a refusal: at most 64 characters, then "…" and its length, as the
-- service quotes it.
CREATE OR REPLACE FUNCTION qe_rules.excerpt(p_text text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN length(p_text) <= 64 THEN p_text
                ELSE left(p_text, 64) || format('…（共 %s 个字符）', length(p_text)) END
$$;

-- Why the text cannot be an account's code, NULL when it can; the service's accountCodeProblem.
-- The installer fills in the longest code and the format characters (Unicode category Cf) from
-- the tables the service checks with, so that both refuse the same codes. Lengths count UTF-16
-- units, as the service does.
CREATE OR REPLACE FUNCTION qe_rules.code_problem(p_code text) RETURNS text
LANGUAGE plpgsql IMMUTABLE SET search_path = public, pg_temp AS $$
DECLARE
    v_char text := substring(p_code FROM '[\u0001-\u001F\u007F-\u009F${FORMAT_CHARACTERS}]');
BEGIN
    IF p_code = '' THEN
        RETURN '科目代码为空';
    ELSIF length(p_code) + length(regexp_replace(p_code, '[^\U00010000-\U0010FFFF]', '', 'g'))
          > ${MAX_CODE_LENGTH} THEN
        RETURN '科目代码超过 ${MAX_CODE_LENGTH} 个字符';
    ELSIF v_char IS NULL THEN
        RETURN NULL;
    ELSIF v_char ~ '[\u0001-\u001F\u007F-\u009F]' THEN
        RETURN '科目代码含控制字符';
    END IF;
    RETURN format('科目代码含不可见的格式字符 U+%s', lpad(upper(to_hex(ascii(v_char))), greatest(4, length(to_hex(ascii(v_char)))), '0'));
END $$;

CREATE OR REPLACE FUNCTION qe_rules.copy_name(p_verified boolean) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN p_verified THEN '已复核表' ELSE '未复核表' END
$$;

-- Who this session is: the operator's id, and the version of these rules.
CREATE OR REPLACE FUNCTION qe_api.login() RETURNS TABLE (operator_id integer, rules_version integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    RETURN QUERY SELECT qe_rules.session_operator(), (SELECT version FROM qe_server_rules);
END $$;

CREATE OR REPLACE FUNCTION qe_rules.change_method(p_change text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE p_change WHEN 'add' THEN 'qeZEPLO_PLUS_CashAccount_Add'
                         WHEN 'delete' THEN 'qeZEPLO_PLUS_CashAccount_Del'
                         WHEN 'change' THEN 'qeZEPLO_PLUS_CashAccount_Edt' END
$$;

-- Add ('add'), Del ('delete') and Edt ('change') of one entry, with the checks of the screen made
-- again inside the transaction: rights, the verification rule for the verified copy, one editor
-- of the unverified copy, and the entry still as the screen showed it.
CREATE OR REPLACE FUNCTION qe_rules.apply_change(p_operator integer, p_method text, p_change text,
                                                 p_fund integer, p_code text, p_type integer,
                                                 p_verified boolean) RETURNS void
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
DECLARE
    v_flag integer := CASE WHEN p_verified THEN 1 ELSE 0 END;
    v_editor integer;
    v_rights integer;
    v_rule text;
    v_current integer;
    v_problem text;
BEGIN
    IF p_type IS NULL OR p_type NOT IN (1, 2) OR p_verified IS NULL OR p_code IS NULL THEN
        PERFORM qe_rules.refuse('修改请求的参数无效');
    END IF;
    v_problem := qe_rules.code_problem(p_code);
    IF v_problem IS NOT NULL THEN
        PERFORM qe_rules.refuse(v_problem);
    END IF;
    v_editor := qe_rules.load_account_set(p_fund, true);
    v_rights := qe_rules.require_access(p_operator, p_fund);
    PERFORM qe_rules.require_right(v_rights, 1, '修改', p_fund);
    IF p_verified THEN
        v_rule := qe_rules.verification_rule();
        IF v_rule = 'full' THEN
            PERFORM qe_rules.refuse('复核已启用，已复核表不允许修改，请修改未复核表');
        ELSIF v_rule = 'read-only' THEN
            PERFORM qe_rules.refuse('已复核表不允许修改');
        END IF;
    END IF;
    IF v_rule IS DISTINCT FROM 'off' AND v_editor IS NOT NULL AND v_editor <> p_operator THEN
        PERFORM qe_rules.refuse(format('当前账套的未复核表已经有操作员 %s修改，尚未复核，您不能修改',
                                       qe_rules.operator_label(v_editor)));
    END IF;
    IF NOT EXISTS (SELECT 1 FROM qe_account WHERE fund_id = p_fund AND code = p_code) THEN
        PERFORM qe_rules.refuse(format('账套 %s 中没有科目 %s', p_fund, p_code));
    END IF;

    SELECT jllx INTO v_current FROM qe_cash_entry
    WHERE fund_id = p_fund AND verified = v_flag AND code = p_code;
    IF (p_change = 'add' AND v_current IS NOT NULL)
       OR (p_change = 'delete' AND v_current IS DISTINCT FROM p_type)
       OR (p_change = 'change' AND (v_current IS NULL OR v_current = p_type)) THEN
        PERFORM qe_rules.refuse(format('科目 %s 在%s中的条目已被修改，请刷新后重试', p_code,
                                       qe_rules.copy_name(p_verified)));
    END IF;
    IF p_change = 'add' THEN
        INSERT INTO qe_cash_entry (fund_id, verified, code, jllx, modifier_id, modified_at)
        VALUES (p_fund, v_flag, p_code, p_type, p_operator, qe_rules.now_text());
    ELSIF p_change = 'delete' THEN
        DELETE FROM qe_cash_entry WHERE fund_id = p_fund AND verified = v_flag AND code = p_code;
    ELSE
        UPDATE qe_cash_entry SET jllx = p_type, modifier_id = p_operator,
               modified_at = qe_rules.now_text(), verifier_id = NULL, verified_at = NULL
        WHERE fund_id = p_fund AND verified = v_flag AND code = p_code;
    END IF;
    PERFORM qe_rules.settle_pending_editor(p_fund, CASE WHEN p_verified THEN NULL ELSE p_operator END);
    PERFORM qe_rules.write_audit(p_operator, p_method, p_fund, p_code, 'accepted',
                                 format('%s 记录类型 %s', qe_rules.copy_name(p_verified), p_type));
END $$;

-- The entry point of Add, Del and Edt: the change, or its refusal recorded in the audit table in
-- the session operator's name with the rules' own text, which it returns; NULL when accepted.
DROP FUNCTION IF EXISTS qe_api.change_entry(text, integer, text, integer, boolean);
CREATE FUNCTION qe_api.change_entry(p_change text, p_fund integer, p_code text, p_type integer,
                                    p_verified boolean) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    v_operator integer := qe_rules.session_operator();
    v_method text := qe_rules.change_method(p_change);
    v_refusal text;
BEGIN
    IF v_method IS NULL THEN
        PERFORM qe_rules.refuse('修改请求的参数无效');
    END IF;
    BEGIN
        PERFORM qe_rules.apply_change(v_operator, v_method, p_change, p_fund, p_code, p_type, p_verified);
        RETURN NULL;
    EXCEPTION WHEN SQLSTATE 'QE001' THEN
        GET STACKED DIAGNOSTICS v_refusal = MESSAGE_TEXT;
    END;
    PERFORM qe_rules.write_audit(v_operator, v_method, p_fund, left(p_code, 64), 'refused', v_refusal);
    RETURN v_refusal;
END $$;

-- One copy of a set made equal to the other: into the verified copy (p_into_verified), each entry
-- stamped with its verifier; back into the unverified copy, as the verified copy stands. Only the
-- entries that differ are written, so the set stays locked for the size of the change, not of the copy.
CREATE OR REPLACE FUNCTION qe_rules.copy_entries(p_fund integer, p_into_verified boolean, p_operator integer)
RETURNS void
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
DECLARE
    v_target integer := CASE WHEN p_into_verified THEN 1 ELSE 0 END;
    v_now text := qe_rules.now_text();
BEGIN
    DELETE FROM qe_cash_entry t WHERE t.fund_id = p_fund AND t.verified = v_target
    AND NOT EXISTS (SELECT 1 FROM qe_cash_entry s
                    WHERE s.fund_id = p_fund AND s.verified = 1 - v_target AND s.code = t.code);
    WITH wanted AS (
        SELECT code, jllx, modifier_id, modified_at,
               CASE WHEN p_into_verified THEN p_operator ELSE verifier_id END AS verifier_id,
               CASE WHEN p_into_verified THEN v_now ELSE verified_at END AS verified_at
        FROM qe_cash_entry WHERE fund_id = p_fund AND verified = 1 - v_target)
    UPDATE qe_cash_entry t
    SET jllx = s.jllx, modifier_id = s.modifier_id, modified_at = s.modified_at,
        verifier_id = s.verifier_id, verified_at = s.verified_at
    FROM wanted s
    WHERE t.fund_id = p_fund AND t.verified = v_target AND t.code = s.code
      AND (t.jllx, t.modifier_id, t.modified_at, t.verifier_id, t.verified_at)
          IS DISTINCT FROM (s.jllx, s.modifier_id, s.modified_at, s.verifier_id, s.verified_at);
    INSERT INTO qe_cash_entry (fund_id, verified, code, jllx, modifier_id, modified_at, verifier_id, verified_at)
    SELECT fund_id, v_target, code, jllx, modifier_id, modified_at,
           CASE WHEN p_into_verified THEN p_operator ELSE verifier_id END,
           CASE WHEN p_into_verified THEN v_now ELSE verified_at END
    FROM qe_cash_entry s WHERE s.fund_id = p_fund AND s.verified = 1 - v_target
    AND NOT EXISTS (SELECT 1 FROM qe_cash_entry t
                    WHERE t.fund_id = p_fund AND t.verified = v_target AND t.code = s.code);
END $$;

-- Verify (true) or reject (false) the pending edits of another operator; while verification is
-- off, the rejection re-synchronises the unverified copy after a direct edit of the verified one.
CREATE OR REPLACE FUNCTION qe_rules.apply_verification(p_operator integer, p_fund integer,
                                                       p_verify boolean) RETURNS void
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
DECLARE
    v_editor integer;
    v_rights integer;
    v_rule text;
    v_differ boolean;
BEGIN
    IF p_verify IS NULL THEN
        PERFORM qe_rules.refuse('复核请求的参数无效');
    END IF;
    v_editor := qe_rules.load_account_set(p_fund, true);
    v_rights := qe_rules.require_access(p_operator, p_fund);
    v_differ := NOT qe_rules.copies_equal(p_fund);
    v_rule := qe_rules.verification_rule();
    IF v_rule = 'read-only' THEN
        PERFORM qe_rules.refuse(CASE WHEN p_verify THEN '当前系统参数不允许复核'
                                     ELSE '当前系统参数不允许拒绝复核' END);
    ELSIF v_rule = 'off' THEN
        IF p_verify THEN
            PERFORM qe_rules.refuse('未启用复核，无需复核');
        END IF;
        IF v_rights & (1 | 8) = 0 THEN
            PERFORM qe_rules.refuse(format('您没有账套 %s 的修改权限', p_fund));
        END IF;
    ELSE
        PERFORM qe_rules.require_right(v_rights, CASE WHEN p_verify THEN 4 ELSE 8 END,
                                       CASE WHEN p_verify THEN '复核' ELSE '拒绝复核' END, p_fund);
        IF NOT v_differ THEN
            PERFORM qe_rules.refuse(format('未复核表与已复核表相同，没有需要%s的修改',
                                           CASE WHEN p_verify THEN '复核' ELSE '拒绝' END));
        END IF;
        IF v_editor = p_operator THEN
            PERFORM qe_rules.refuse(CASE WHEN p_verify THEN '不允许修改人复核自己修改的未复核表'
                                         ELSE '不允许修改人拒绝复核自己修改的未复核表' END);
        END IF;
    END IF;

    IF v_differ THEN
        PERFORM qe_rules.copy_entries(p_fund, p_verify, p_operator);
        PERFORM qe_rules.settle_pending_editor(p_fund, NULL);
    END IF;
    PERFORM qe_rules.write_audit(p_operator, 'qeZEPLO_PLUS_CashAccount_Verify', p_fund, '', 'accepted',
                                 CASE WHEN NOT v_differ THEN '两表相同，无需同步'
                                      WHEN p_verify THEN '复核：未复核表成为已复核表'
                                      ELSE '拒绝复核：未复核表恢复为已复核表' END);
END $$;

-- Verify and reject, their refusals recorded as change_entry records its own.
DROP FUNCTION IF EXISTS qe_api.verify(integer, boolean);
CREATE FUNCTION qe_api.verify(p_fund integer, p_verify boolean) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    v_operator integer := qe_rules.session_operator();
    v_refusal text;
BEGIN
    BEGIN
        PERFORM qe_rules.apply_verification(v_operator, p_fund, p_verify);
        RETURN NULL;
    EXCEPTION WHEN SQLSTATE 'QE001' THEN
        GET STACKED DIAGNOSTICS v_refusal = MESSAGE_TEXT;
    END;
    PERFORM qe_rules.write_audit(v_operator, 'qeZEPLO_PLUS_CashAccount_Verify', p_fund, '', 'refused',
                                 v_refusal);
    RETURN v_refusal;
END $$;

-- A change or verification the service refused before it reached the functions above, by one of
-- its reasons: 'parameters' (the parameter text could not be read) or 'failed' (the call could
-- not be completed). The row holds the reason's text, never the caller's; the set only when it
-- exists and the session operator may see it, the account only when the set holds it.
DROP FUNCTION IF EXISTS qe_api.record_refusal(text, integer, text, text);
CREATE FUNCTION qe_api.record_refusal(p_method text, p_fund integer, p_code text, p_reason text)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    v_operator integer := qe_rules.session_operator();
    v_text text := CASE p_reason WHEN 'parameters' THEN '参数文本有误，业务服务拒绝了此次调用'
                                 WHEN 'failed' THEN '业务服务未能完成此次调用' END;
    v_fund integer;
    v_code text := '';
BEGIN
    IF p_method NOT IN ('qeZEPLO_PLUS_CashAccount_Add', 'qeZEPLO_PLUS_CashAccount_Del',
                        'qeZEPLO_PLUS_CashAccount_Edt', 'qeZEPLO_PLUS_CashAccount_Verify') THEN
        PERFORM qe_rules.refuse(format('业务方法 %s 不记录审计', p_method));
    END IF;
    IF v_text IS NULL THEN
        PERFORM qe_rules.refuse(format('未知的拒绝原因“%s”', left(p_reason, 64)));
    END IF;
    SELECT g.fund_id INTO v_fund FROM qe_grant g WHERE g.operator_id = v_operator AND g.fund_id = p_fund;
    IF v_fund IS NOT NULL
       AND EXISTS (SELECT 1 FROM qe_account WHERE fund_id = v_fund AND code = p_code) THEN
        v_code := p_code;
    END IF;
    PERFORM qe_rules.write_audit(v_operator, p_method, v_fund, v_code, 'refused', v_text);
END $$;

-- A list of a set reads its entries (qe_api.list_entries) and its chart (qe_api.list_chart), which
-- the service keeps between lists while entries_version and chart_version stay the same. This
-- gives those versions and the pending editor, once the operator's access is checked.
DROP FUNCTION IF EXISTS qe_api.list_state(integer);
CREATE FUNCTION qe_api.list_state(p_fund integer)
RETURNS TABLE (chart_version bigint, entries_version bigint, pending_editor integer)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    v_editor integer := qe_rules.load_account_set(p_fund, false);
BEGIN
    PERFORM qe_rules.require_access(qe_rules.session_operator(), p_fund);
    RETURN QUERY SELECT s.chart_version::bigint, s.entries_version, v_editor FROM qe_account_set s
                 WHERE s.id = p_fund;
END $$;

-- Every account of a set, in code order.
CREATE OR REPLACE FUNCTION qe_api.list_chart(p_fund integer)
RETURNS TABLE (code text, name text, parent_code text, level integer, leaf integer)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    PERFORM qe_rules.load_account_set(p_fund, false);
    PERFORM qe_rules.require_access(qe_rules.session_operator(), p_fund);
    RETURN QUERY SELECT a.code::text, a.name, a.parent_code::text, a.level, a.leaf FROM qe_account a
                 WHERE a.fund_id = p_fund ORDER BY a.code;
END $$;

-- The entries of both copies of a set, in code order, the unverified copy's first.
CREATE OR REPLACE FUNCTION qe_api.list_entries(p_fund integer)
RETURNS TABLE (code text, verified integer, jllx integer, modifier_id integer, verifier_id integer)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    PERFORM qe_rules.load_account_set(p_fund, false);
    PERFORM qe_rules.require_access(qe_rules.session_operator(), p_fund);
    RETURN QUERY SELECT e.code::text, e.verified, e.jllx, e.modifier_id, e.verifier_id FROM qe_cash_entry e
                 WHERE e.fund_id = p_fund ORDER BY e.code, e.verified;
END $$;

-- 1 when the two copies of a set differ, 0 when they are equal.
CREATE OR REPLACE FUNCTION qe_api.copies_differ(p_fund integer) RETURNS integer
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    PERFORM qe_rules.load_account_set(p_fund, false);
    PERFORM qe_rules.require_access(qe_rules.session_operator(), p_fund);
    RETURN CASE WHEN qe_rules.copies_equal(p_fund) THEN 0 ELSE 1 END;
END $$;

-- The operator holding pending edits of the set, NULL for none.
CREATE OR REPLACE FUNCTION qe_api.pending_editor(p_fund integer) RETURNS integer
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    v_editor integer := qe_rules.load_account_set(p_fund, false);
BEGIN
    PERFORM qe_rules.require_access(qe_rules.session_operator(), p_fund);
    RETURN v_editor;
END $$;

-- The pending editor with name and since when; no row for none.
CREATE OR REPLACE FUNCTION qe_api.pending_edit(p_fund integer)
RETURNS TABLE (operator_id integer, operator_name text, since text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    PERFORM qe_rules.load_account_set(p_fund, false);
    PERFORM qe_rules.require_access(qe_rules.session_operator(), p_fund);
    RETURN QUERY SELECT o.id, o.name, s.pending_since FROM qe_account_set s
                 JOIN qe_operator o ON o.id = s.pending_editor WHERE s.id = p_fund;
END $$;

-- The account sets the session operator may see, with the rights on each, in code order.
CREATE OR REPLACE FUNCTION qe_api.book_list()
RETURNS TABLE (fund_id integer, code text, name text, rights integer)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
    SELECT s.id, s.code::text, s.name, g.rights FROM qe_account_set s
    JOIN qe_grant g ON g.fund_id = s.id AND g.operator_id = qe_rules.session_operator()
    ORDER BY s.code
$$;

-- The host's dictionaries: operators, all account sets, the operator's, the operator's with rights.
CREATE OR REPLACE FUNCTION qe_api.dictionary(p_name text) RETURNS TABLE (key text, label text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    v_operator integer := qe_rules.session_operator();
BEGIN
    IF p_name = '用户列表' THEN
        RETURN QUERY SELECT o.id::text, o.name FROM qe_operator o ORDER BY o.id;
    ELSIF p_name = '基金账套' THEN
        RETURN QUERY SELECT s.id::text, s.name FROM qe_account_set s ORDER BY s.code;
    ELSIF p_name IN ('用户账套', '管理账套') THEN
        RETURN QUERY SELECT s.id::text, s.name FROM qe_account_set s
                     JOIN qe_grant g ON g.fund_id = s.id AND g.operator_id = v_operator
                     WHERE p_name = '用户账套' OR g.rights <> 0 ORDER BY s.code;
    ELSE
        PERFORM qe_rules.refuse(format('未知的字典“%s”', qe_rules.excerpt(p_name)));
    END IF;
END $$;

-- A system parameter by its upper-cased name; NULL when not set.
CREATE OR REPLACE FUNCTION qe_api.system_parameter(p_fund integer, p_name text) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
    SELECT value FROM qe_sys_param WHERE fund_id = p_fund AND name = p_name
$$;

-- The list of rules version 2, which joined the chart with both copies' entries on every call.
DROP FUNCTION IF EXISTS qe_api.list_accounts(integer, boolean);

REVOKE ALL ON ALL FUNCTIONS IN SCHEMA qe_rules FROM PUBLIC;
REVOKE ALL ON ALL FUNCTIONS IN SCHEMA qe_api FROM PUBLIC;
